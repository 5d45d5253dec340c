#pragma once
#include "core/platform/secure_storage_plugin.h"

#include <QtCore/QJsonObject>

namespace tv {

// Secrets in the desktop's keyring through QtKeychain. When no keyring answers, secrets go to a
// file in the data folder that only this user may read, and one notice line says so.
class LinuxSecureStoragePlugin : public SecureStoragePlugin {
    Q_OBJECT
public:
    explicit LinuxSecureStoragePlugin(QString home, QObject* parent = nullptr);

    QCoro::Task<PlatformResult<QString>> read(QString key) override;
    QCoro::Task<PlatformStatus> write(QString key, QString value) override;
    QCoro::Task<PlatformStatus> remove(QString key) override;
    QCoro::Task<PlatformStatus> writeAll(Entries entries) override;

    bool usesFileFallback() const { return m_fileFallback; }
    // How many times the fallback file was rewritten.
    int fileWrites() const { return m_fileWrites; }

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
