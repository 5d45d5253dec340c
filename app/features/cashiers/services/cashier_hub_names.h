#pragma once
// What the owner's cashier hub lists: one card per cashier name, the roster's first and then
// the names that only have bills in the period, and the figures each card and the header show.
#include "core/models/cashier_allocation_model.h"
#include "core/utils/money.h"
#include "features/cashiers/services/cashier_sales_analytics.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct CashierHubName {
    // The roster entry's form of the name when there is one.
    QString name;
    // None for a historical cashier (bills in the period, not on the roster).
    std::optional<CashierAllocationModel> entry;
    // Index into the summaries the cards were made from; -1 when the period has no bills of it.
    int summaryIndex = -1;

    bool isRoster() const { return entry.has_value(); }
};

// Roster entries first in roster order (a removed name skipped; the same trimmed name twice is
// one card bound to the later entry), then each summary whose name no card has yet, ignoring
// case, in summary order (highest net first). A summary's figures go to the card of its name
// whatever its letter case.
QList<CashierHubName> cashierHubNames(const QList<CashierAllocationModel>& allocations, const QList<CashierSalesSummary>& summaries,
                                      const QSet<QString>& deletedCashierNames);

struct CashierHubTotals {
    Money storeNet;
    int totalBills = 0;
    int activeCount = 0;
    int stoppedCount = 0;
};
// The store's figures over every summary (removed names' bills included) and the roster's counts.
CashierHubTotals cashierHubTotals(const QList<CashierAllocationModel>& allocations, const QList<CashierSalesSummary>& summaries);

// A card's share of the store net, held between 0 and 1; 0 while the store net is not above zero.
double cashierCardShare(Money net, Money storeNet);
// "Store Share" of the detail panel: "125.0%", not held (a cashier may out-sell a store whose
// other cashiers mostly took returns); "0.0%" while the store net is not above zero.
QString cashierStoreShareText(Money net, Money storeNet);

// The card of a name: the one spelt exactly so, else the first that differs only in case; -1
// when none. "Ali" and "ALI" on the roster are two cards, each its own.
int cashierHubCardIndex(const QList<CashierHubName>& cards, const QString& name);
// The card name of the chosen one when a card carries it (see cashierHubCardIndex), else the
// first card's name.
std::optional<QString> cashierHubChoice(const QList<CashierHubName>& cards, const std::optional<QString>& chosen);
// As cashierHubChoice, "Owner / Main Counter" when there is no card at all.
QString cashierCompareChoice(const QList<CashierHubName>& cards, const std::optional<QString>& chosen);

// A bill's stored payment method in the shown language: the counter's own methods ("cash",
// "Bank Transfer", "Card") by the words its screens use, any other (a wallet's or a bank's own
// name) as it was stored.
QString cashierPaymentMethodText(const QString& stored);

// The counter that stands for the owner has no roster entry to remove.
bool isOwnerMainCounterName(const QString& name);

} // namespace tv
