/*
 * Turns the stores' records into finished display rows, with texts and colours already chosen.
 * rows() folds the search once and picks the source list for the tab; customers and suppliers go
 * through the shared peopleRows(), while bank accounts are built in rows() itself. A null source
 * list gives no rows. Nothing is kept between calls, so the lists behind Sources need to live only
 * as long as the call.
 */
#include "party_picker_rows.h"
#include "l10n/translate.h"

#include "features/banks/models/bank_account_model.h"
#include "features/customers/models/customer_model.h"
#include "features/suppliers/models/supplier_model.h"

#include <QtCore/QLocale>
#include <QtCore/QSet>

namespace tv {

namespace {

const QString kYoullGet = QStringLiteral("You'll Get");
const QString kYoullGive = QStringLiteral("You'll Give");

// The same record listed twice (a stale copy beside the stored one) shows once; a record without
// an id is told apart by its name and phone.
QString recordKey(const std::optional<QString>& id, const QString& name, const QString& phone)
{
    // The prefixes keep the two sorts of key apart, so an id can never equal a name and phone
    // pair: id "7" gives "id:7", while " Ali " with "0300" gives "np:ali|0300".
    if (id && !id->isEmpty())
        return QStringLiteral("id:") + *id;
    return QStringLiteral("np:") + name.trimmed().toLower() + u'|' + phone.trimmed();
}

// Record needs id, name, phoneNumber and photoUrl. The search must come trimmed and lower-cased,
// as rows() passes it, because only the record's side is folded here.
template <typename Record>
QList<PickerRow> peopleRows(const QList<Record>& records, PartyItemType type, const PartyPickerRows::Sources& sources, const QString& search)
{
    QList<PickerRow> out;
    QSet<QString> seen;
    for (const Record& r : records) {
        if (!search.isEmpty() && !r.name.toLower().contains(search) && !r.phoneNumber.toLower().contains(search))
            continue;
        const QString key = recordKey(r.id, r.name, r.phoneNumber);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        PickerRow row;
        row.type = type;
        row.id = r.id.value_or(QString());
        row.name = r.name;
        row.subtitle = r.phoneNumber.trimmed().isEmpty() ? translate(QStringLiteral("No phone")) : r.phoneNumber;
        row.initialsFrom = r.name;
        row.photoUrl = r.photoUrl;
        // Without a balanceOf function the balance counts as a known zero and reads "Rs 0"; a
        // function that answers none gives "Loading…", with a zero balance that leaves caption and
        // colour unset.
        const std::optional<Money> balance = sources.balanceOf ? sources.balanceOf(type, row.id) : std::optional<Money>(Money());
        row.balance = balance.value_or(Money());
        row.amountText = balance ? PartyPickerRows::rupees(row.balance) : translate(QStringLiteral("Loading…"));
        if (!row.balance.isZero()) {
            // A customer's positive balance is money to get; a supplier's is money to give.
            const bool toGet = (type == PartyItemType::customer) == row.balance.isPositive();
            // A supplier at -500 compares false with false, so toGet is true and the row is green;
            // at +500 it is false and the row is red.
            row.caption = toGet ? kYoullGet : kYoullGive;
            row.amountColor = toGet ? PartyPickerRows::kGreen : PartyPickerRows::kRed;
        }
        out.append(std::move(row));
    }
    return out;
}

} // namespace

QString PartyPickerRows::rupees(Money amount, bool keepSign)
{
    const qint64 paisas = amount.paisas();
    const qint64 magnitude = paisas < 0 ? -paisas : paisas;
    // Adding half a unit rounds to the nearest: 149950 paisas give 1500, 149949 give 1499.
    const qint64 units = (magnitude + 50) / 100;
    // -49 paisas round to 0 units, and the units check keeps that from reading "-0".
    const QString sign = keepSign && paisas < 0 && units > 0 ? QStringLiteral("-") : QString();
    return QStringLiteral("Rs ") + sign + QLocale(QLocale::English).toString(units);
}

QString PartyPickerRows::typeText(PartyItemType type)
{
    switch (type) {
    case PartyItemType::customer: return QStringLiteral("customer");
    case PartyItemType::supplier: return QStringLiteral("supplier");
    case PartyItemType::bank: return QStringLiteral("bank");
    }
    return {};
}

QList<PickerRow> PartyPickerRows::rows(PickerTab tab, const Sources& sources, const QString& searchText)
{
    const QString search = searchText.trimmed().toLower();
    switch (tab) {
    case PickerTab::customers:
        return sources.customers ? peopleRows(*sources.customers, PartyItemType::customer, sources, search) : QList<PickerRow>();
    case PickerTab::suppliers:
        return sources.suppliers ? peopleRows(*sources.suppliers, PartyItemType::supplier, sources, search) : QList<PickerRow>();
    case PickerTab::banks: break;
    }
    QList<PickerRow> out;
    if (!sources.banks)
        return out;
    for (const BankAccountModel& b : *sources.banks) {
        if (!search.isEmpty() && !b.bankName.toLower().contains(search) && !b.accountNumber.toLower().contains(search)
            && !b.accountTitle.toLower().contains(search))
            continue;
        PickerRow row;
        row.type = PartyItemType::bank;
        row.id = b.idOrEmpty();
        row.name = b.bankName;
        row.subtitle = b.detailsText();
        row.initialsFrom = b.bankCode;
        row.photoUrl = b.logoUrl;
        // What the account holds now, not the balance it was opened with.
        row.balance = sources.bankBalances.value(row.id, b.cachedBalance);
        // A bank row has no caption to tell the direction, so the sign must show in the text; rows
        // from peopleRows() leave it out.
        row.amountText = rupees(row.balance, true);
        row.amountColor = row.balance.isZero() ? 0 : kGreen;
        out.append(std::move(row));
    }
    return out;
}

} // namespace tv
