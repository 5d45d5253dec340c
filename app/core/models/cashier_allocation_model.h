#pragma once
// One entry of a business's cashier roster as the devices of the business read it: who the
// cashier is, the counter, the PIN and device session the entry is bound to, its slot and whether
// the owner lets it work. Only the fields the devices read; the roster keeps the rest.
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct CashierAllocationModel {
    QString id{};
    QString businessId{};
    QString cashierName = QStringLiteral("Cashier");
    QString counterName = QStringLiteral("Main Counter");
    QString slotName = QStringLiteral("Morning Shift");
    QString startTime = QStringLiteral("08:00");
    QString endTime = QStringLiteral("16:00");
    bool isActive = true;
    std::optional<QString> pinCode{};
    std::optional<QString> deviceSessionId{};

    // Text fields take the text form of any plain value (a PIN stored as a number reads as its
    // digits); "is_active" is a boolean, or a number that is false only when 0; anything else
    // keeps the default. A list or map where a text belongs fails the read.
    static std::optional<CashierAllocationModel> fromJson(const QJsonObject& json, QString* error = nullptr);

    // "Morning Shift (08:00 - 16:00)", the label a cashier's device keeps for its sales; empty
    // when the slot name or a time is blank.
    QString deviceSlotLabel() const;
    // "Morning (8:00 AM - 4:00 PM)", the slot as the counter shows it; a time that is no "HH:mm"
    // is shown as written. The name alone without hours; empty without a slot name.
    QString slotDisplay() const;
};

} // namespace tv
