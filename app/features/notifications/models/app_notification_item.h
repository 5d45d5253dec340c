#pragma once
// One notification of the user's inbox: an operator's announcement or push, with its read state.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct AppNotificationItem {
    QString id{};
    QString title = QStringLiteral("Notice");
    QString body{};
    QDateTime timestamp{};
    bool isRead = false;
    std::optional<QJsonObject> data{};

    static AppNotificationItem fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    AppNotificationItem readCopy() const;
    // Title and body trimmed and lower-cased, joined by ":::".
    QString signature() const;
    static QString signatureOf(const QString& title, const QString& body);
    // The same id, or the same signature within 10 whole minutes (times in UTC).
    bool isSameAs(const AppNotificationItem& other) const;
    // At most 10 whole minutes apart (the difference truncated toward zero).
    static bool withinTenMinutes(const QDateTime& a, const QDateTime& b);
    // An ISO-8601 text with or without milliseconds and zone; invalid when unreadable.
    static QDateTime parseTime(const QString& text);

    bool operator==(const AppNotificationItem&) const = default;
};

} // namespace tv
