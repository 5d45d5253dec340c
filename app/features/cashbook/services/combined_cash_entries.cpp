#include "combined_cash_entries.h"

#include "cash_mirror.h"

#include "core/utils/text_values.h"

#include <QtCore/QSet>

#include <algorithm>

namespace tv::combined_cash_entries {

namespace {

bool has(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

// Written by the cash book's own bank movements: the cash entry already stands for it.
bool fromCashBook(const TransactionModel& e)
{
    for (const auto* text : {&e.notes, &e.description}) {
        const QString lower = text->value_or(QString()).toLower();
        if (lower.contains(QLatin1String("from cash book")) || lower.contains(QLatin1String("[party:cashbook:")))
            return true;
    }
    return false;
}

} // namespace

CashEntryModel fromLedger(const TransactionModel& e, const PartyNameOf& nameOf)
{
    CashEntryModel c;
    c.id = e.id.isEmpty() ? newUuid() : e.id;
    c.businessId = e.businessId;
    // Read as its cash copy is written, so an entry counts the same way before and after it has one.
    c.direction = cash_mirror::directionOf(e);
    c.amount = e.amount;
    std::optional<QString> name;
    if (has(e.customerId))
        name = (nameOf ? nameOf(PartyKind::customer, *e.customerId) : std::nullopt).value_or(QStringLiteral("Customer"));
    else if (has(e.supplierId))
        name = (nameOf ? nameOf(PartyKind::supplier, *e.supplierId) : std::nullopt).value_or(QStringLiteral("Supplier"));
    if (name)
        c.category = name;
    else if (e.notes)
        c.category = e.notes;
    else
        c.category = c.isCashIn() ? QStringLiteral("Cash In") : QStringLiteral("Cash Out");
    if (e.customerId) {
        c.partyType = CashEntryModel::kCustomer;
        c.partyId = e.customerId;
    } else if (e.supplierId) {
        c.partyType = CashEntryModel::kSupplier;
        c.partyId = e.supplierId;
    }
    if (has(e.notes))
        c.description = e.notes;
    else if (name)
        c.description = *name + QStringLiteral(" Payment");
    else
        c.description = c.category;
    c.attachmentUrl = e.attachmentUrl;
    c.entryDate = e.transactionDate;
    c.createdAt = e.createdAt.value_or(e.transactionDate);
    return c;
}

QList<CashEntryModel> build(const QList<CashEntryModel>& cash, const QList<TransactionModel>& ledger, const PartyNameOf& nameOf)
{
    QSet<QString> taken;
    taken.reserve(cash.size() + ledger.size());
    QList<CashEntryModel> out;
    out.reserve(cash.size() + ledger.size());
    QSet<QString> cashIds;
    cashIds.reserve(cash.size());
    for (const CashEntryModel& c : cash)
        cashIds.insert(c.id);
    for (const CashEntryModel& c : cash) {
        if (c.partyType == CashEntryModel::kBank && c.description && c.description->contains(QLatin1String("From Cash Book")))
            continue;
        if (!taken.contains(c.id)) {
            taken.insert(c.id);
            out.append(c);
        }
    }
    for (const TransactionModel& e : ledger) {
        if (cashIds.contains(e.id) || e.isOpeningBalance || fromCashBook(e))
            continue;
        // Goods on credit, or money through a bank, never passed the till: an entry that did has
        // its cash-book copy (above), or, written before copies were kept, says it was cash.
        if (e.paymentMethod != LedgerPaymentMethod::cash)
            continue;
        CashEntryModel c = fromLedger(e, nameOf);
        if (!taken.contains(c.id)) {
            taken.insert(c.id);
            out.append(std::move(c));
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const CashEntryModel& a, const CashEntryModel& b) {
        return a.entryDate != b.entryDate ? a.entryDate > b.entryDate : a.createdAt > b.createdAt;
    });
    return out;
}

} // namespace tv::combined_cash_entries
