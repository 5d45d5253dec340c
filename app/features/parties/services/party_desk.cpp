/*
 * Turns balances and ledger entries into the words, filtered rows and argument maps of the party
 * views, as stateless functions that take the party kind as a parameter. A signed balance first
 * becomes a DeskTone, through tone() for a party's balance or runningTone() for a running one, and
 * the label functions then work from that tone. The kind's sign rule sits in owedToBusiness, so no
 * function here flips a sign by itself.
 */
#include "party_desk.h"
#include "l10n/translate.h"

#include "core/ledger/party_link_helper.h"
#include "features/cashbook/models/cash_entry_model.h"

#include <QtCore/QLocale>

#include <cmath>

namespace tv {

// The members are filled by position and are all strings, so a swapped pair would still compile:
// keep both lists in the order of the struct. The texts come back untranslated; reportRequest
// translates the suffix it takes from here.
PartyDeskTexts PartyDeskTexts::of(PartyKind kind)
{
    if (kind == PartyKind::customer)
        return {QStringLiteral("Search customer by name or phone..."),
                QStringLiteral("Search in ledger entries..."),
                QStringLiteral("No customers found"),
                QStringLiteral("+ ADD CUSTOMER"),
                QStringLiteral("Select a customer to view ledger"),
                QStringLiteral("Choose any customer from the left list or add a new customer"),
                QStringLiteral(" (Customer Ledger)"),
                QStringLiteral("Customer photo updated!"),
                QStringLiteral("C")};
    return {QStringLiteral("Search supplier by name or phone..."),
            QStringLiteral("Search in supplier ledger..."),
            QStringLiteral("No suppliers found"),
            QStringLiteral("+ ADD SUPPLIER"),
            QStringLiteral("Select a supplier to view ledger"),
            QStringLiteral("Choose any supplier from the left list or add a new supplier"),
            QStringLiteral(" (Supplier Ledger)"),
            QStringLiteral("Supplier photo updated!"),
            QStringLiteral("S")};
}

namespace party_desk {

// The store's sign is turned into the business's view first: a supplier's balance of 500 becomes
// -500 owed to the business, so the tone is give, while a customer's 500 stays positive and gives
// get.
DeskTone tone(PartyKind kind, Money balance)
{
    const Money owed = owedToBusiness(kind, balance);
    if (owed.isZero())
        return DeskTone::settled;
    return owed.isPositive() ? DeskTone::get : DeskTone::give;
}

// Unlike tone(), this has no settled case: a running balance of zero is not negative and so counts
// as get.
DeskTone runningTone(PartyKind kind, Money runningBalance)
{
    return owedToBusiness(kind, runningBalance).isNegative() ? DeskTone::give : DeskTone::get;
}

QString rowLabel(DeskTone tone)
{
    switch (tone) {
    case DeskTone::get: return QStringLiteral("You get");
    case DeskTone::give: return QStringLiteral("You give");
    case DeskTone::settled: break;
    }
    return QStringLiteral("Settled");
}

QString headerLabel(DeskTone tone)
{
    switch (tone) {
    case DeskTone::get: return QStringLiteral("You Will Get");
    case DeskTone::give: return QStringLiteral("You Will Give");
    case DeskTone::settled: break;
    }
    return QStringLiteral("Settled Up");
}

// Drops the sign and rounds halves up in size, so -1234.5 reads "1,235". The fixed English locale
// keeps the grouping the same whatever the user's locale.
QString wholeUnits(Money amount)
{
    const double units = std::round(std::abs(amount.toDouble()));
    return QLocale(QLocale::English).toString(qint64(units));
}

// The minus comes from the tone, not from the balance's own sign: a supplier's running balance of
// 12500 is positive in the store, has the tone give and reads "-12,500".
QString runningText(DeskTone runningTone, Money runningBalance)
{
    return (runningTone == DeskTone::give ? QStringLiteral("-") : QString()) + wholeUnits(runningBalance);
}

QList<int> shownParties(PartyKind kind, const QList<PartyBookRow>& parties, const QString& search, PartyBookFilter filter)
{
    Q_UNUSED(kind)
    const QString q = search.trimmed().toLower();
    const PartyBookQuery query{.search = q, .filter = filter, .archived = false};
    // The same filter and archive rule without the search text, so that a row found by its CNIC
    // must still pass both.
    const PartyBookQuery unsearched{.filter = filter, .archived = false};
    QList<int> shown;
    for (int i = 0; i < parties.size(); ++i) {
        const PartyBookRow& p = parties[i];
        // The empty search is ruled out before the CNIC test because every string contains the
        // empty one. A row that matches by name and by CNIC is still added once.
        if (party_book::passes(p, query, q) || (!q.isEmpty() && p.cnic.contains(q) && party_book::passes(p, unsearched, QString())))
            shown.append(i);
    }
    return shown;
}

bool gave(PartyKind kind, const LedgerRow& row)
{
    return columnOf(kind, row) == LedgerColumn::gave;
}

// Read together with gotSubType: creditEntry means "gave" for a customer but "got" for a supplier,
// so a sub type says nothing about the column without the kind.
TransactionSubType gaveSubType(PartyKind kind)
{
    return kind == PartyKind::customer ? TransactionSubType::creditEntry : TransactionSubType::debitEntry;
}

TransactionSubType gotSubType(PartyKind kind)
{
    return kind == PartyKind::customer ? TransactionSubType::paymentReceived : TransactionSubType::creditEntry;
}

// Uses the application's default locale, so month names follow it, unlike the fixed English
// grouping of wholeUnits.
QString dateText(const QDateTime& when)
{
    return QLocale().toString(when, QStringLiteral("dd MMM yyyy \u2022 hh:mm AP"));
}

std::optional<QString> category(const TransactionModel& entry)
{
    // An empty category in the notes counts as none, so the description still gets its turn.
    if (auto c = CategoryHelper::parseCategory(entry.notes); c && !c->isEmpty())
        return c;
    if (auto c = CategoryHelper::parseCategory(entry.description); c && !c->isEmpty())
        return c;
    return std::nullopt;
}

QString details(const TransactionModel& entry)
{
    // The description stands in only when the notes are unset.
    const QString own = PartyLinkHelper::cleanUserNotes(entry.notes ? entry.notes : entry.description);
    return own.isEmpty() ? QStringLiteral("-") : own;
}

bool hasAttachment(const TransactionModel& entry)
{
    return entry.attachmentUrl && !entry.attachmentUrl->isEmpty();
}

LedgerReportRequest reportRequest(PartyKind kind, const PartyBookRow& party, const QList<LedgerRow>& rows, const PartyNameMaps& names,
                                  const QDateTime& now)
{
    LedgerReportRequest request = LedgerReportRequest::build(kind, party.id, party.name, rows, names, now);
    request.title = party.name + translate(PartyDeskTexts::of(kind).reportTitleSuffix);
    // Without rows there is no first or last entry to take the period from, so it is set to the
    // 365 days (31,536,000 seconds) up to now, and the balance comes from the party's row instead.
    if (rows.isEmpty()) {
        request.periodStart = now.addSecs(-kEmptyReportSpanSeconds);
        request.periodEnd = now;
        request.balance = party.balance;
    }
    return request;
}

QVariantMap addEntryExtra(PartyKind kind, const QString& partyId, const QString& partyName, TransactionSubType subType)
{
    if (kind == PartyKind::customer)
        return {{"initialSubType", toStoredText(subType)}, {"customerId", partyId}, {"customerName", partyName}};
    return {{"initialSubType", toStoredText(subType)}, {"supplierId", partyId}, {"supplierName", partyName}};
}

// Every key is always in the map; a value that does not apply is an invalid QVariant, so a reader
// must test the value and not just the key.
QVariantMap editEntryExtra(PartyKind kind, const QString& partyId, const QString& partyName, const TransactionModel& entry,
                           const std::optional<LinkedPartyInfo>& linked, const std::optional<CashEntryModel>& cashMirror)
{
    const auto orNone = [](const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); };
    // A linked bank fills both the bank keys and the general linkedParty keys; any other linked
    // party fills only the latter.
    const bool bank = linked && linked->type == LinkedPartyInfo::kBank;
    QVariantMap m{{"editTransaction", QVariant::fromValue(entry)},
                  {"editCashEntry", cashMirror ? QVariant::fromValue(*cashMirror) : QVariant()},
                  {"partyName", partyName},
                  {"bankId", bank ? orNone(linked->id) : QVariant()},
                  {"bankName", bank ? QVariant(linked->name) : QVariant()},
                  {"linkedPartyName", linked ? QVariant(linked->name) : QVariant()},
                  {"linkedPartyType", linked ? QVariant(linked->type) : QVariant()},
                  {"linkedPartyId", linked ? orNone(linked->id) : QVariant()}};
    // The party whose ledger is open supplies its own id and name, while the id of the opposite
    // kind is taken from the entry, so an entry tied to both keeps that tie in the map.
    if (kind == PartyKind::customer) {
        m.insert("customerName", partyName);
        m.insert("customerId", partyId);
        m.insert("supplierId", orNone(entry.supplierId));
    } else {
        m.insert("supplierName", partyName);
        m.insert("supplierId", partyId);
        m.insert("customerId", orNone(entry.customerId));
    }
    return m;
}

} // namespace party_desk

} // namespace tv
