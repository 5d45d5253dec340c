#pragma once
// One opening-to-closing period of a cash register, with the cash it started with, its sales by
// kind of payment, returns, the cash moved in and out during it (drops) and the count at closing.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

// One movement of cash into ("cash_in") or out of ("cash_out") the drawer during a shift.
struct PosShiftDrop {
    static inline const QString kCashIn = QStringLiteral("cash_in");
    static inline const QString kCashOut = QStringLiteral("cash_out");

    QString id{};
    QString type = kCashOut;
    Money amount{};
    QString reason{};
    QDateTime at{};

    bool isCashIn() const { return type == kCashIn; }

    // A time that is absent or no date is the time of reading; a value of the wrong kind fails.
    static std::optional<PosShiftDrop> fromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const;

    bool operator==(const PosShiftDrop&) const = default;
};

struct PosShiftModel {
    static inline const QString kOpen = QStringLiteral("open");
    static inline const QString kClosed = QStringLiteral("closed");

    QString id{};
    QString businessId{};
    QString registerName = QStringLiteral("Main Counter");
    std::optional<QString> cashierId{};
    std::optional<QString> cashierName{};
    QString status = kOpen;
    Money openingCash{};
    Money cashSales{};
    Money cardSales{};
    Money onlineSales{};
    Money creditSales{};
    Money returnsTotal{};
    Money cashInDrops{};
    Money cashOutDrops{};
    Money expectedCash{};
    Money closingCash{};
    Money cashDifference{};
    std::optional<QString> denominationsJson{};
    std::optional<QString> dropsJson{};
    std::optional<QString> closingNote{};
    QDateTime openedAt{};
    std::optional<QDateTime> closedAt{};

    bool isOpen() const { return status == kOpen; }
    // Opening cash plus cash sales and cash put in, less cash taken out and returns; card,
    // online and credit sales never reach the drawer.
    Money computedExpectedCash() const;
    // The drops kept in dropsJson, in their order; empty for anything unreadable.
    QList<PosShiftDrop> drops() const;
    // The drops written back as dropsJson, with the two drop totals kept as their sums.
    void setDrops(const QList<PosShiftDrop>& drops);

    // Texts in their text form with the defaults above; an absent or unreadable opening time is
    // the time of reading, an unreadable closing time none. A value of the wrong kind fails.
    static std::optional<PosShiftModel> fromJson(const QJsonObject& json, QString* error = nullptr);
    // "expected_cash" is always written as computed, whatever expectedCash holds.
    QJsonObject toJson() const;

    bool operator==(const PosShiftModel&) const = default;
};

} // namespace tv
