#pragma once
// One deleted record kept in the recycle bin: what it was, when it went, and its JSON to put it back.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

struct RecycleBinItem {
    // Items stay this long after their deletion.
    static constexpr qint64 kKeepSeconds = 30 * 24 * 60 * 60;

    QString id{};
    QString entityType{};
    QString moduleCategory{};
    QString title{};
    QString amountOrDetails{};
    QDateTime deletedAt{};
    QJsonObject originalData{};

    // "del_<ms since the epoch>_<five hex digits>": unique per deletion, not the record's id.
    static QString newId(const QDateTime& now);
    // The section of the application a kind of record belongs to, for items stored without one.
    static QString categoryOf(const QString& entityType);

    // Whole days left of the 30, never below 0.
    int daysRemaining(const QDateTime& now) const;
    // "Deleted 5 mins ago", "Deleted 1 hr ago", "Deleted 3 days ago".
    QString formattedTime(const QDateTime& now) const;
    // Strictly younger than 30 days.
    bool isKept(const QDateTime& now) const;

    // Missing values take their defaults (now for the deletion time); a value of the wrong kind
    // fails the read, its key in *error.
    static std::optional<RecycleBinItem> fromJson(const QJsonObject& json, const QDateTime& now, QString* error = nullptr);
    QJsonObject toJson() const;

    // The synced table's row form: the business it was deleted in, the deletion time in UTC and
    // the record as JSON text.
    static std::optional<RecycleBinItem> fromRow(const QVariantMap& row, QString* error = nullptr);
    QVariantMap toRow(const QString& businessId) const;

    bool operator==(const RecycleBinItem&) const = default;
};

} // namespace tv
