/*
 * Holds the fixed texts and routes of the hub's tabs and turns balances into words and figures.
 * The functions keep no state besides the tab list, and those that take a tab index clamp it
 * first. Figures are printed without a sign, so the label beside them has to tell which way the
 * money goes.
 */
#include "party_hub_tabs.h"

#include "features/banks/services/bank_ledger.h"
#include "features/parties/services/unified_party_list.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace tv::party_hub {

const QList<PartyHubTab>& tabs()
{
    // Built on the first call and shared afterwards. The order is part of the contract: kBanksTab
    // and kAllTransactionsTab are positions in this list, and kTabCount must equal its length.
    static const QList<PartyHubTab> list{
        {QStringLiteral("Customers"), UnifiedPartyList::kCustomers, QStringLiteral("ADD CUSTOMER"), QStringLiteral("/customers/add"),
         {QStringLiteral("1- Add customers"), QStringLiteral("2- Add entries & maintain khata"), QStringLiteral("3- Send payment reminders")}},
        {QStringLiteral("Suppliers"), UnifiedPartyList::kSuppliers, QStringLiteral("ADD SUPPLIER"), QStringLiteral("/suppliers"),
         {QStringLiteral("1- Add suppliers"), QStringLiteral("2- Add entries & maintain khata"), QStringLiteral("3- Manage your purchases")}},
        {QStringLiteral("Banks"), UnifiedPartyList::kBanks, QStringLiteral("ADD BANK"), QStringLiteral("/banks/add"),
         {QStringLiteral("1- Add bank accounts"), QStringLiteral("2- Track cash in & cash out"), QStringLiteral("3- Manage your bank balances")}},
        {QStringLiteral("All Transactions"), UnifiedPartyList::kAll, {}, {}, {}},
    };
    return list;
}

int clampTab(int index)
{
    // -1 becomes 0 and 7 becomes 3, so the result can index tabs() directly.
    return std::clamp(index, 0, kTabCount - 1);
}

QString tabName(int index)
{
    return tabs()[clampTab(index)].listName;
}

QString frameRoute(int index)
{
    return clampTab(index) == kBanksTab ? QStringLiteral("/party?tab=banks") : QStringLiteral("/party");
}

QString frameTitle(int index)
{
    return clampTab(index) == kBanksTab ? QStringLiteral("Bank Accounts & Wallets") : QStringLiteral("Party Ledger");
}

PartyBalanceMeaning balanceMeaning(const UnifiedPartyItem& item)
{
    using Tone = PartyBalanceMeaning::Tone;
    // Banks are handled before the zero check, so an empty account reads "Bank Balance" and not
    // "Settled".
    if (item.type == PartyItemType::bank) {
        if (item.balance.isNegative())
            return {QStringLiteral("Overdrawn"), Tone::give};
        return {QStringLiteral("Bank Balance"), Tone::get};
    }
    if (item.balance.isZero())
        return {QStringLiteral("Settled"), Tone::settled};
    return item.isReceivable() ? PartyBalanceMeaning{QStringLiteral("You will get"), Tone::get}
                               : PartyBalanceMeaning{QStringLiteral("You will give"), Tone::give};
}

QString figureText(Money amount, const QString& currency)
{
    // The sign is dropped and halves round up: -1234.5 with "Rs" gives "Rs 1,235". The English
    // locale fixes digits and commas whatever the app's language.
    const qint64 units = qint64(std::llround(std::abs(amount.toDouble())));
    return currency + u' ' + QLocale(QLocale::English).toString(units);
}

QString amountText(const UnifiedPartyItem& item, const QString& currency)
{
    return figureText(item.balance, currency);
}

QString avatarText(const UnifiedPartyItem& item)
{
    // The optional is tested before it is read; an account with a missing or empty code falls
    // through to its name.
    if (item.type == PartyItemType::bank && item.bankCode && !item.bankCode->isEmpty())
        return item.bankCode->left(4);
    if (!item.name.isEmpty())
        return item.name;
    return QStringLiteral("?");
}

QString subtitle(const UnifiedPartyItem& item)
{
    if (item.type == PartyItemType::bank)
        return item.phone;
    return item.typeText() + QStringLiteral(" \u2022 ") + item.phone;
}

PartyHubFigures bankFigures(const BankNetBalance& net)
{
    return {net.totalCashIn, QStringLiteral("Total In"), true, net.totalBalance, QStringLiteral("Bank Balance"), true};
}

PartyHubFigures customerFigures(Money toGet, Money toGive)
{
    return {toGet, QStringLiteral("You will get"), true, toGive, QStringLiteral("You will give"), false};
}

PartyHubFigures supplierFigures(Money toGet, Money toGive)
{
    // Takes its arguments in the same order as customerFigures but shows what is owed to suppliers
    // first. Both are Money, so the compiler won't notice a swap.
    return {toGive, QStringLiteral("You will give"), false, toGet, QStringLiteral("You will get"), true};
}

} // namespace tv::party_hub
