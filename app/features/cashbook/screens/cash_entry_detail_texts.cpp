/*
 * Turns one cash-book entry into text and into the edit form's arguments, holding no state between
 * calls. The share text is built from the amount, date and direction texts, so its wording follows
 * theirs. The edit map first settles which kinds of party the entry belongs to, then fills the
 * name and id keys from that choice.
 */
#include "cash_entry_detail_texts.h"

#include "features/cash_counter/services/comma_placement.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>

namespace tv::cash_entry_detail {

namespace {

const QLocale& english()
{
    // Built once on first use and fixed to English, so day and month names and AM/PM stay English
    // whatever the app's language.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QVariant orNone(bool when, const std::optional<QString>& value)
{
    return when && value ? QVariant(*value) : QVariant();
}

} // namespace

QString amountText(const QString& currencySymbol, Money amount)
{
    return currencySymbol + u' ' + formatWithComma(amount, CommaPlacement::international);
}

QString dateText(const QDateTime& when, bool withBullet)
{
    const QDateTime local = when.toLocalTime();
    const QString day = english().toString(local.date(), QStringLiteral("ddd, d MMM yy"));
    // Midnight is tested after the change to local time, so a UTC value counts as day-only when
    // its local time is 0:00.
    if (local.time() == QTime(0, 0))
        return day;
    return day + (withBullet ? QStringLiteral(" \u2022 ") : QStringLiteral(" ")) + english().toString(local.time(), QStringLiteral("h:mm AP"));
}

QString directionText(const CashEntryModel& entry)
{
    return entry.isCashIn() ? QStringLiteral("Cash In") : QStringLiteral("Cash Out");
}

QString shareText(const CashEntryModel& entry, const QString& currencySymbol)
{
    // The sentence is translated before it is filled in, so a translation may reorder %1, %2 and
    // %3. One arg call with three values fills them in a single pass, so a percent sign inside a
    // value is not taken for a place marker.
    return translate(QStringLiteral("Entry Details: %1 %2 on %3."))
        .arg(translate(directionText(entry)), amountText(currencySymbol, entry.amount), dateText(entry.entryDate, false));
}

QVariantMap editArgs(const CashEntryModel& entry, const QString& partyName, const std::optional<LinkedPartyInfo>& linked)
{
    const auto isType = [&](const QString& type) {
        return entry.partyType == type || (linked && linked->type == type);
    };
    // A category such as "Bank Deposit" marks the entry as bank even without a bank party.
    const bool bank = isType(CashEntryModel::kBank)
                      || (entry.category && entry.category->toLower().startsWith(QLatin1String("bank")));
    const bool customer = isType(CashEntryModel::kCustomer);
    const bool supplier = isType(CashEntryModel::kSupplier);
    const QString name = linked ? linked->name : partyName;
    const std::optional<QString> linkedId = linked ? linked->id : std::nullopt;
    // An empty id counts as missing and falls back to the linked party's.
    const std::optional<QString> partyId = entry.partyId && !entry.partyId->isEmpty() ? entry.partyId : linkedId;
    QVariant bankName;
    if (bank && linked)
        bankName = linked->name;
    else if (bank && entry.partyType == CashEntryModel::kBank)
        bankName = partyName;
    QVariant partyType;
    // Several kinds can hold at once; customer wins over supplier, and supplier over bank.
    if (customer)
        partyType = CashEntryModel::kCustomer;
    else if (supplier)
        partyType = CashEntryModel::kSupplier;
    else if (bank)
        partyType = CashEntryModel::kBank;
    return {
        {"editCashEntry", QVariant::fromValue(entry)},
        {"customerName", customer ? QVariant(name) : QVariant()},
        {"supplierName", supplier ? QVariant(name) : QVariant()},
        {"partyName", customer || supplier || bank ? QVariant(name) : QVariant()},
        {"partyType", partyType},
        {"bankId", orNone(bank, partyId)},
        {"bankName", bankName},
        {"customerId", orNone(customer, partyId)},
        {"supplierId", orNone(supplier, partyId)},
        {"linkedPartyName", linked ? QVariant(linked->name) : QVariant()},
        {"linkedPartyType", linked ? QVariant(linked->type) : QVariant()},
        {"linkedPartyId", linked ? orNone(true, linked->id) : QVariant()},
    };
}

} // namespace tv::cash_entry_detail
