#pragma once
// One entry of a business's cashier roster: a named cashier, the counter, a daily time slot,
// whether the owner lets the cashier work, when the sign-in PIN was issued and the device session
// it is bound to. Stored as JSON in the roster's preference list and in the mirror domain
// "cashier_allocations", which every device of the shop reads, cashiers' included: so the PIN
// digits themselves are never part of an entry (the server keeps their salted hash).
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct CashierAllocationModel {
    QString id{};
    QString businessId{};
    QString cashierName = QStringLiteral("Cashier");
    std::optional<QString> phone{};
    QString counterName = QStringLiteral("Main Counter");
    QString slotName = QStringLiteral("Morning Shift");
    QString startTime = QStringLiteral("08:00");
    QString endTime = QStringLiteral("16:00");
    bool isActive = true;
    // Only ever read (an entry written before PINs left the roster); written as null.
    std::optional<QString> pinCode{};
    std::optional<QString> deviceSessionId{};
    std::optional<QDateTime> pinGeneratedAt{};
    std::optional<QString> notes{};
    QDateTime createdAt = QDateTime::currentDateTime();

    // Text fields take the text form of any plain value (a PIN stored as a number reads as its
    // digits); "phone" and "notes" must be text or null, else the read fails. "is_active": a
    // boolean as it is, a number false only when 0, the texts "false" and "0" false, anything
    // else true.
    static std::optional<CashierAllocationModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    // All fourteen keys, absent values as null; "pin_code" always null.
    QJsonObject toJson() const;

    // "Morning Shift (08:00 AM - 04:00 PM)": the slot label bills carry.
    QString slotDisplay() const;
    // "08:00 AM - 04:00 PM".
    QString formattedTimeRange() const;
    // "HH:mm" as 12-hour text with two-digit hour ("00:30" → "12:30 AM"); unreadable → "12:00 AM".
    static QString format12h(const QString& time);
    // Whether a local time falls in the slot (both bounds inclusive, over midnight when the end
    // is before the start); an entry whose access is off matches nothing.
    bool matchesDateTime(const QDateTime& time) const;
    // Whether a PIN has been issued for the entry (the digits are not kept).
    bool hasPin() const { return pinGeneratedAt.has_value(); }

    // "Morning Shift (08:00 - 16:00)", the label a cashier's device keeps for its sales; empty
    // when the slot name or a time is blank.
    QString deviceSlotLabel() const;

    bool operator==(const CashierAllocationModel&) const = default;
};

} // namespace tv
