/*
 * Merges the cashier roster with the sales summaries into one list of cards and derives totals,
 * shares and the chosen card from it. Roster entries come first, followed by names known just from
 * their bills; deleted names get no card. Each card refers to its summary by index, so it is
 * meaningful only with the list it was built from. The rest compares names and payment methods
 * regardless of case.
 */
#include "cashier_hub_names.h"

#include "features/cashiers/services/report_cashier_name.h"
#include "l10n/translate.h"

#include <QtCore/QHash>

#include <algorithm>

namespace tv {

QList<CashierHubName> cashierHubNames(const QList<CashierAllocationModel>& allocations, const QList<CashierSalesSummary>& summaries,
                                      const QSet<QString>& deletedCashierNames)
{
    QList<CashierHubName> cards;
    QHash<QString, int> exact;
    for (const CashierAllocationModel& entry : allocations) {
        const QString name = entry.cashierName.trimmed();
        // The set is searched with lower-case names, so it must hold them in lower case.
        if (deletedCashierNames.contains(name.toLower()))
            continue;
        const auto it = exact.constFind(name);
        if (it != exact.cend()) {
            // A repeated name keeps the place of its first entry but takes the data of the last
            // one.
            cards[*it].entry = entry;
            continue;
        }
        exact.insert(name, int(cards.size()));
        cards.append(CashierHubName{name, entry, -1});
    }

    // Figures by folded name: a roster "Counter Two" shows the bills of "COUNTER TWO".
    QHash<QString, int> byName;
    for (int s = 0; s < summaries.size(); ++s)
        byName.insert(summaries[s].cashierName.trimmed().toLower(), s);
    QSet<QString> listed;
    for (CashierHubName& card : cards) {
        card.summaryIndex = byName.value(card.name.toLower(), -1);
        listed.insert(card.name.toLower());
    }
    for (int s = 0; s < summaries.size(); ++s) {
        const QString name = summaries[s].cashierName.trimmed();
        const QString key = name.toLower();
        // Recording each added name skips roster cashiers and also a second summary that differs
        // just in case.
        if (deletedCashierNames.contains(key) || listed.contains(key))
            continue;
        listed.insert(key);
        cards.append(CashierHubName{name, std::nullopt, s});
    }
    return cards;
}

// Sums the inputs, not the cards, so figures of a deleted name still count towards the store's
// net.
CashierHubTotals cashierHubTotals(const QList<CashierAllocationModel>& allocations, const QList<CashierSalesSummary>& summaries)
{
    CashierHubTotals totals;
    for (const CashierSalesSummary& s : summaries) {
        totals.storeNet += s.netSales;
        totals.totalBills += s.billCount;
    }
    for (const CashierAllocationModel& entry : allocations)
        ++(entry.isActive ? totals.activeCount : totals.stoppedCount);
    return totals;
}

double cashierCardShare(Money net, Money storeNet)
{
    if (storeNet.paisas() <= 0)
        return 0;
    // The clamp keeps the share within 0 to 1: 2,500 of 10,000 gives 0.25, a negative net gives 0.
    return std::clamp(double(net.paisas()) / double(storeNet.paisas()), 0.0, 1.0);
}

QString cashierStoreShareText(Money net, Money storeNet)
{
    // Unlike the card share this is not clamped: -500 of 2,000 reads "-25.0%".
    const double percent = storeNet.paisas() > 0 ? double(net.paisas()) * 100.0 / double(storeNet.paisas()) : 0.0;
    return QString::number(percent, 'f', 1) + u'%';
}

// An exact match wins over one that differs in case: with "ali" and "Ali" listed, "Ali" finds
// index 1, not 0.
int cashierHubCardIndex(const QList<CashierHubName>& cards, const QString& name)
{
    for (int i = 0; i < cards.size(); ++i)
        if (cards[i].name == name)
            return i;
    for (int i = 0; i < cards.size(); ++i)
        if (cards[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::optional<QString> cashierHubChoice(const QList<CashierHubName>& cards, const std::optional<QString>& chosen)
{
    if (chosen)
        if (const int i = cashierHubCardIndex(cards, *chosen); i >= 0)
            return cards[i].name;
    if (cards.isEmpty())
        return std::nullopt;
    return cards.first().name;
}

QString cashierCompareChoice(const QList<CashierHubName>& cards, const std::optional<QString>& chosen)
{
    return cashierHubChoice(cards, chosen).value_or(kOwnerMainCounter);
}

QString cashierPaymentMethodText(const QString& stored)
{
    // Only whole known methods: a name such as "JazzCash" would otherwise have its "Cash" replaced.
    static constexpr QLatin1String kMethods[] = {QLatin1String("Cash"),    QLatin1String("Card"),          QLatin1String("Bank"),
                                                 QLatin1String("Bank Transfer"), QLatin1String("Online"), QLatin1String("Online Payment"),
                                                 QLatin1String("Cheque"),  QLatin1String("Credit"),        QLatin1String("Partial")};
    const QString method = stored.trimmed();
    for (const QLatin1String known : kMethods)
        if (method.compare(known, Qt::CaseInsensitive) == 0)
            return translate(QString(known));
    // An unknown method is returned as stored, with its spaces and untranslated.
    return stored;
}

bool isOwnerMainCounterName(const QString& name)
{
    return name.trimmed().compare(kOwnerMainCounter, Qt::CaseInsensitive) == 0;
}

} // namespace tv
