#pragma once
#include "core/platform/secure_storage_plugin.h"

#include <QtCore/QJsonObject>

#include <optional>

namespace tv {

// Secrets in the desktop's credential store through QtKeychain (the keyring on Linux, the
// Credential Manager on Windows). When none answers, secrets go to a file in the data folder that
// only this user may read, and one notice line says so.
class DesktopSecureStoragePlugin : public SecureStoragePlugin {
    Q_OBJECT
public:
    explicit DesktopSecureStoragePlugin(QString home, QObject* parent = nullptr);

    QCoro::Task<PlatformResult<QString>> read(QString key) override;
    QCoro::Task<PlatformStatus> write(QString key, QString value) override;
    QCoro::Task<PlatformStatus> remove(QString key) override;
    QCoro::Task<PlatformStatus> writeAll(Entries entries) override;

    bool usesFileFallback() const { return m_fileFallback; }
    // How many times the fallback file was rewritten.
    int fileWrites() const { return m_fileWrites; }

protected:
    // The fallback file's bytes as stored and as read back. Plain JSON here: the file's owner-only
    // mode keeps it. A platform whose file modes do not keep others out seals it instead; an
    // unreadable file reads as empty, and a secret that cannot be sealed is not written.
    virtual std::optional<QByteArray> sealed(const QByteArray& plain) const { return plain; }
    virtual std::optional<QByteArray> unsealed(const QByteArray& stored) const { return stored; }

private:
    QCoro::Task<bool> keyringAnswers();
    void switchToFile(const QString& reason);
    QJsonObject loadFile() const;
    PlatformStatus saveFile(const QJsonObject& values);
    PlatformStatus writeToFile(const Entries& entries);

    QString m_service;
    QString m_filePath;
    bool m_probed = false;
    bool m_fileFallback = false;
    int m_fileWrites = 0;
};

} // namespace tv
