#pragma once
// A currency the banknote counter counts in: its values of banknotes and coins, the rarely used
// ones apart. The built-in ones are fixed; a shop's own are kept on the device as JSON whose
// numbers keep their kind (a value stored as 100.0 reads back as written).
#include "denomination.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct CashCurrency {
    QString id;
    QString name;
    QString code;
    QString symbol;
    QString flag;
    QList<Denomination> banknotes;
    QList<Denomination> coins;
    QList<Denomination> rareBanknotes;
    QList<Denomination> rareCoins;
    bool isCustom = false;

    // One JSON object; none when a required member is missing or of another kind, or a value is
    // no number the counter can count (above 0, at most 1,000,000,000; finer than a hundredth is
    // taken to the nearest one).
    static std::optional<CashCurrency> fromJson(const QByteArray& object);
    QByteArray toJson() const;
    // A JSON array of currencies, all read or none.
    static std::optional<QList<CashCurrency>> listFromJson(const QByteArray& array);
    static QByteArray listToJson(const QList<CashCurrency>& currencies);

    CashCurrency copyWith(QString name, QString code, QString symbol, QList<Denomination> banknotes, QList<Denomination> coins) const;

    bool operator==(const CashCurrency&) const = default;
};

// The sixteen built-in currencies, in the order the currency list shows them.
const QList<CashCurrency>& bundledCurrencies();
// What the counter counts in when nothing else is chosen: the shop's own rupee.
const CashCurrency& defaultCashCurrency();

} // namespace tv
