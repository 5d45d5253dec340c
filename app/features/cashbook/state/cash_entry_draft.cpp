/*
 * Holds the rules for one new cash entry while it is filled in. The amount has two sources, the
 * keypad while there are no item lines and the lines' total once there are, and adding or removing
 * a line rewrites the keypad to match. Files that drop out of use are gathered in discardedFiles,
 * not deleted here. newEntry() turns the draft into the record the store takes.
 */
#include "cash_entry_draft.h"

#include "core/utils/text_values.h"
#include "features/cashbook/services/cash_categories.h"

#include <QtCore/QUrl>

namespace tv {

namespace {

// The items total as the keypad shows it: whole rupees, halves away from zero.
QString wholeRupees(Money amount)
{
    const qint64 p = amount.paisas();
    // Integer division cuts towards zero, so a negative amount is worked out as a positive one and
    // negated: 1250 paisas give 1300 / 100 = 13, -1250 give -13, 1249 give 12.
    const qint64 whole = p >= 0 ? (p + 50) / 100 : -((-p + 50) / 100);
    return QString::number(whole);
}

} // namespace

CashEntryDraft::CashEntryDraft(CashDirection d, QDateTime when)
    : direction(d), category(cash_categories::firstCategory(d)), entryDate(std::move(when))
{
}

void CashEntryDraft::switchDirection(CashDirection to)
{
    // Choosing the same direction again must not reset a category already picked.
    if (to == direction)
        return;
    direction = to;
    category = cash_categories::firstCategory(to);
}

Money CashEntryDraft::itemsTotal() const
{
    Money sum;
    for (const TransactionItem& item : items)
        sum = sum + item.total();
    return sum;
}

Money CashEntryDraft::currentAmount() const
{
    // Lines count to the paisa: two of 10.30 save 20.60 while the keypad shows 21.
    return items.isEmpty() ? keypad.amount() : itemsTotal();
}

void CashEntryDraft::addItem(const TransactionItem& item)
{
    items.append(item);
    // The keypad shows the lines' total in whole rupees; the entry takes the exact total.
    keypad.setAmountText(wholeRupees(itemsTotal()));
    showDetails = true;
}

void CashEntryDraft::removeItem(int position)
{
    if (position < 0 || position >= items.size())
        return;
    items.removeAt(position);
    // A pending operation stays pending.
    keypad.setTypedText(items.isEmpty() ? QString() : wholeRupees(itemsTotal()));
}

void CashEntryDraft::setDay(QDate day, std::optional<QTime> time)
{
    // Seconds are dropped: 14:35:48 is kept as 14:35:00.
    const QTime at = time ? QTime(time->hour(), time->minute()) : QTime(0, 0);
    entryDate = QDateTime(day, at);
}

void CashEntryDraft::setTime(QTime time)
{
    entryDate = QDateTime(entryDate.date(), QTime(time.hour(), time.minute()));
}

void CashEntryDraft::attach(const QString& url, const QString& name)
{
    // Attaching the same address again must not list the file as discarded, since the entry still
    // uses it.
    if (hasAttachment() && *attachmentUrl != url)
        discardedFiles << *attachmentUrl;
    attachmentUrl = url;
    attachmentName = name;
}

void CashEntryDraft::clearAttachment()
{
    if (hasAttachment())
        discardedFiles << *attachmentUrl;
    attachmentUrl.reset();
    attachmentName.reset();
}

void CashEntryDraft::linkParty(const QString& name, const QString& type, const QString& id)
{
    partyName = name.trimmed();
    partyType = type.trimmed();
    partyId = id.trimmed();
}

void CashEntryDraft::unlinkParty()
{
    partyName.reset();
    partyType.reset();
    partyId.reset();
}

QString CashEntryDraft::noteWithBill() const
{
    if (billNo.isEmpty())
        return note;
    if (note.isEmpty())
        return QStringLiteral("Bill No: ") + billNo;
    return note + QStringLiteral(" (Bill No: ") + billNo + u')';
}

CashEntryNotifier::NewCashEntry CashEntryDraft::newEntry(const QString& id) const
{
    CashEntryNotifier::NewCashEntry e;
    e.category = category;
    const QString text = noteWithBill();
    if (!text.isEmpty())
        e.description = text;
    e.direction = direction;
    e.entryDate = entryDate;
    e.amount = currentAmount();
    // The name only helps decide whether there is a party; the store gets the type and id and
    // looks the name up itself.
    if (hasParty()) {
        e.partyType = partyType;
        e.partyId = trimmedOrNone(partyId);
    }
    e.id = id;
    if (hasAttachment())
        e.attachmentUrl = attachmentUrl;
    return e;
}

QString CashEntryDraft::fileNameFromUrl(const QString& url)
{
    const QUrl parsed(url);
    if (!parsed.isValid())
        return QStringLiteral("Attachment");
    const QString last = parsed.path().section(u'/', -1);
    // An address ending in a slash has an empty last part.
    if (last.isEmpty())
        return QStringLiteral("Attachment");
    const QString decoded = QUrl::fromPercentEncoding(last.toUtf8());
    return decoded.isEmpty() ? QStringLiteral("Attachment") : decoded;
}

} // namespace tv
