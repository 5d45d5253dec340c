#include "party_desk.h"

#include "core/ledger/party_link_helper.h"
#include "features/cashbook/models/cash_entry_model.h"

#include <QtCore/QLocale>

#include <cmath>

namespace tv {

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

DeskTone tone(PartyKind kind, Money balance)
{
    const Money owed = owedToBusiness(kind, balance);
    if (owed.isZero())
        return DeskTone::settled;
    return owed.isPositive() ? DeskTone::get : DeskTone::give;
}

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

QString wholeUnits(Money amount)
{
    const double units = std::round(std::abs(amount.toDouble()));
    return QLocale(QLocale::English).toString(qint64(units));
}

QString amountText(const QString& symbol, Money amount)
{
    return symbol + u' ' + wholeUnits(amount);
}

QList<int> shownParties(PartyKind kind, const QList<DeskParty>& parties, const QString& search, DeskFilter filter)
{
    const QString q = search.trimmed().toLower();
    QList<int> shown;
    for (int i = 0; i < parties.size(); ++i) {
        const DeskParty& p = parties[i];
        if (p.archived)
            continue;
        if (!q.isEmpty() && !p.name.toLower().contains(q) && !p.phone.contains(q) && !(!p.cnic.isEmpty() && p.cnic.contains(q)))
            continue;
        const DeskTone t = tone(kind, p.balance);
        if (filter == DeskFilter::receivable && t != DeskTone::get)
            continue;
        if (filter == DeskFilter::payable && t != DeskTone::give)
            continue;
        shown.append(i);
    }
    return shown;
}

bool gave(PartyKind kind, const LedgerRow& row)
{
    return owedToBusiness(kind, row.counted).isPositive();
}

TransactionSubType gaveSubType(PartyKind kind)
{
    return kind == PartyKind::customer ? TransactionSubType::creditEntry : TransactionSubType::debitEntry;
}

TransactionSubType gotSubType(PartyKind kind)
{
    return kind == PartyKind::customer ? TransactionSubType::paymentReceived : TransactionSubType::creditEntry;
}

QString dateText(const QDateTime& when)
{
    return QLocale(QLocale::English).toString(when, QStringLiteral("dd MMM yyyy \u2022 hh:mm AP"));
}

std::optional<QString> category(const TransactionModel& entry)
{
    if (auto c = CategoryHelper::parseCategory(entry.notes); c && !c->isEmpty())
        return c;
    if (auto c = CategoryHelper::parseCategory(entry.description); c && !c->isEmpty())
        return c;
    return std::nullopt;
}

QString details(const TransactionModel& entry)
{
    const QString own = PartyLinkHelper::cleanUserNotes(entry.notes ? entry.notes : entry.description);
    return own.isEmpty() ? QStringLiteral("-") : own;
}

bool hasAttachment(const TransactionModel& entry)
{
    return entry.attachmentUrl && !entry.attachmentUrl->isEmpty();
}

namespace {
// The amount as a decimal with at least one digit after the point: 1500 reads "1500.0".
QString searchableAmount(Money amount)
{
    const qint64 paisas = amount.paisas();
    const qint64 whole = paisas / 100;
    const qint64 part = std::abs(paisas % 100);
    QString text = (paisas < 0 && whole == 0 ? QStringLiteral("-") : QString()) + QString::number(whole) + u'.';
    if (part == 0)
        text += u'0';
    else if (part % 10 == 0)
        text += QString::number(part / 10);
    else
        text += QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0'));
    return text;
}
} // namespace

QList<LedgerRow> searchRows(const QList<LedgerRow>& rows, const QString& search)
{
    const QString q = search.trimmed().toLower();
    if (q.isEmpty())
        return rows;
    QList<LedgerRow> out;
    for (const LedgerRow& r : rows)
        if (r.transaction.notes.value_or(QString()).toLower().contains(q) || searchableAmount(r.transaction.amount).contains(q))
            out.append(r);
    return out;
}

QVariantMap addEntryExtra(PartyKind kind, const QString& partyId, const QString& partyName, TransactionSubType subType)
{
    if (kind == PartyKind::customer)
        return {{"initialSubType", toStoredText(subType)}, {"customerId", partyId}, {"customerName", partyName}};
    return {{"initialSubType", toStoredText(subType)}, {"supplierId", partyId}, {"supplierName", partyName}};
}

QVariantMap editEntryExtra(PartyKind kind, const QString& partyId, const QString& partyName, const TransactionModel& entry,
                           const std::optional<LinkedPartyInfo>& linked, const std::optional<CashEntryModel>& cashMirror)
{
    const auto orNone = [](const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); };
    const bool bank = linked && linked->type == LinkedPartyInfo::kBank;
    QVariantMap m{{"editTransaction", QVariant::fromValue(entry)},
                  {"editCashEntry", cashMirror ? QVariant::fromValue(*cashMirror) : QVariant()},
                  {"partyName", partyName},
                  {"bankId", bank ? orNone(linked->id) : QVariant()},
                  {"bankName", bank ? QVariant(linked->name) : QVariant()},
                  {"linkedPartyName", linked ? QVariant(linked->name) : QVariant()},
                  {"linkedPartyType", linked ? QVariant(linked->type) : QVariant()},
                  {"linkedPartyId", linked ? orNone(linked->id) : QVariant()}};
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
