#pragma once
// A payment reminder: some party owes an amount by a date, with an optional message and phone
// number, sent later by WhatsApp or SMS. The JSON keys are the columns of `reminders`.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct ReminderModel {
    static inline const QString kPending = QStringLiteral("pending");
    static inline const QString kSent = QStringLiteral("sent");
    static inline const QString kCompleted = QStringLiteral("completed");

    QString id{};
    QString businessId{};
    QString entityType = QStringLiteral("customer");
    QString entityId{};
    std::optional<QString> entityName{};
    QDateTime dueDate{};
    std::optional<QString> message{};
    std::optional<Money> amount{};
    QString channel = QStringLiteral("whatsapp");
    QString status = kPending;
    std::optional<QString> phoneNumber{};
    QDateTime createdAt{};

    static std::optional<ReminderModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;
    ReminderModel copyWith(const QString& newStatus) const;

    // The calendar day it is due, in the zone its date was written in (a bare date: this PC's).
    QDate dueDay() const;
    // Due on this PC's today, whatever the status.
    bool isDueToday() const;
    // Pending and its due day has passed (a reminder due today is "due today", not overdue).
    bool isOverdue() const;
};

} // namespace tv
