#pragma once
// The party hub's four tabs and what each shows: its list's tab name, add button, empty-state
// hints and frame; the meaning of a row's balance; and the figures of the summary cards.
#include "features/parties/models/unified_party_item.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

namespace tv {

struct BankNetBalance;

struct PartyHubTab {
    QString label;     // shown on the tab
    QString listName;  // the list's tab name
    QString addLabel;  // empty on "All Transactions"
    QString addRoute;
    QStringList hints; // the empty state's three lines
};

// The meaning of a balance on the hub's rows: its words and whether it is good for the business.
struct PartyBalanceMeaning {
    QString label;
    enum class Tone { get, give, settled } tone = Tone::settled;
};

// A summary card's two figures, both zero or above.
struct PartyHubFigures {
    Money first;
    QString firstLabel;
    bool firstIsGet = true;
    Money second;
    QString secondLabel;
    bool secondIsGet = false;
    // False while the figures are not read yet: unknown, not zero.
    bool read = true;
};

namespace party_hub {

constexpr int kTabCount = 4;
constexpr int kBanksTab = 2;
constexpr int kAllTransactionsTab = 3;

const QList<PartyHubTab>& tabs();
int clampTab(int index);
// The list's tab name of an index ("Customers", "Suppliers", "Banks", "All"), clamped.
QString tabName(int index);
// The frame's entry and title: the bank accounts' while the Banks tab is shown.
QString frameRoute(int index);
QString frameTitle(int index);

PartyBalanceMeaning balanceMeaning(const UnifiedPartyItem& item);
// "Rs 1,200"; "Rs 0" for a settled party.
QString amountText(const UnifiedPartyItem& item, const QString& currency);
// For a bank account with a bank code, its first four characters; else the name; else "?".
QString avatarText(const UnifiedPartyItem& item);
// "Customer • 0300 1234567"; a bank account's number alone.
QString subtitle(const UnifiedPartyItem& item);

// What came into the bank accounts and what they hold in all.
PartyHubFigures bankFigures(const BankNetBalance& net);
PartyHubFigures customerFigures(Money toGet, Money toGive);
PartyHubFigures supplierFigures(Money toGet, Money toGive);
// "Rs 12,500" rounded to whole units.
QString figureText(Money amount, const QString& currency);

} // namespace party_hub
} // namespace tv
