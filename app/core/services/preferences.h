#pragma once
// The device's key-value preference store: an INI file in the data folder.
#include <QtCore/QString>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>
#include <optional>

class QSettings;

namespace tv {

class Preferences {
public:
    // The current context's preferences: a shortcut for synchronous code.
    static Preferences& instance();

    explicit Preferences(const QString& filePath);
    ~Preferences();

    bool contains(const QString& key) const;
    QVariant value(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;

    // Each write reaches the file at once; false when it could not be stored. A value the file
    // already holds is not written again: each rewrite costs a sync and a rename.
    bool setValue(const QString& key, const QVariant& value);
    bool remove(const QString& key);
    // The values one action stores and the keys it removes, in one write.
    bool setValues(const QList<QPair<QString, QVariant>>& values, const QStringList& removed = {});
    QStringList keys() const;

    QString filePath() const { return m_path; }
    // How many times the file was rewritten since this object was made.
    int fileWrites() const { return m_fileWrites; }

private:
    bool holds(const QString& key, const QVariant& value) const;
    bool flush();
    void renewSettings();

    QString m_path;
    std::unique_ptr<QSettings> m_settings;
    // A write that failed leaves the file behind what is held here.
    bool m_behind = false;
    int m_fileWrites = 0;
};

} // namespace tv
