#pragma once
// The device's key-value preference store: an INI file in the data folder.
#include <QtCore/QString>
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

    // Each write reaches the file at once; false when it could not be stored.
    bool setValue(const QString& key, const QVariant& value);
    bool remove(const QString& key);
    QStringList keys() const;

    QString filePath() const { return m_path; }

private:
    bool flush();

    QString m_path;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace tv
