#include "entry_form_prefill.h"

#include "core/ledger/linked_party_info.h"
#include "core/ledger/party_link_helper.h"
#include "features/entry_form/services/entry_form_heading.h"
#include "features/entry_form/services/entry_save_plan.h"
#include "core/utils/keypad_arithmetic.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

namespace tv {

namespace {

const QString& kCustomer = LinkedPartyInfo::kCustomer;
const QString& kSupplier = LinkedPartyInfo::kSupplier;
const QString& kBank = LinkedPartyInfo::kBank;

bool sameText(const std::optional<QString>& a, const std::optional<QString>& b)
{
    return a && b && a->trimmed().compare(b->trimmed(), Qt::CaseInsensitive) == 0;
}

bool filled(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

void clearShownAndLinked(EntryFormState& s)
{
    s.selectedPartyName.clear();
    s.selectedPartyType.clear();
    s.linkedPartyId.reset();
    s.linkedPartyType.clear();
    s.linkedPartyName.clear();
}

void showAndLink(EntryFormState& s, const QString& type, const std::optional<QString>& id, const QString& name)
{
    s.selectedPartyType = s.linkedPartyType = type;
    s.selectedPartyName = s.linkedPartyName = name;
    s.linkedPartyId = id;
}

void takeDateTime(EntryFormState& s, const QDateTime& when)
{
    const QDateTime local = when.toLocalTime();
    s.selectedDate = local.date();
    s.selectedTime = QTime(local.time().hour(), local.time().minute());
}

void takeStoredDateTime(EntryFormState& s, const QDateTime& when)
{
    takeDateTime(s, when);
    s.storedDateTime = when;
}

// The item lines a ledger entry's description holds; none for free words.
QList<TransactionItem> storedItemsOf(const TransactionModel& t)
{
    if (!filled(t.description))
        return {};
    return TransactionItem::fromItemsText(*t.description).value_or(QList<TransactionItem>());
}

void takeItems(EntryFormState& s, const TransactionModel& t)
{
    s.items = s.storedItems = storedItemsOf(t);
}

void takeAttachment(EntryFormState& s, const std::optional<QString>& url)
{
    if (!filled(url))
        return;
    s.attachmentUrl = s.initialAttachmentUrl = url;
    s.attachmentName = EntryFormPrefill::attachmentNameOf(*url);
}

// The notes of a ledger entry, or its description when it has none and it holds no item lines.
std::optional<QString> notesOrDescription(const TransactionModel& t)
{
    if (filled(t.notes))
        return t.notes;
    return storedItemsOf(t).isEmpty() ? t.description : std::nullopt;
}

void openLedgerEntry(const TransactionModel& t, const EntryFormParams& p, const EntryPartyLists& lists, EntryFormState& s)
{
    s.keypad.setAmountText(EntryFormPrefill::amountText(t.amount));
    s.selectedSubType = t.subType;
    takeStoredDateTime(s, t.transactionDate);
    takeItems(s, t);
    EntryFormPrefill::extractNotesAndBillNo(notesOrDescription(t).value_or(QString()), s);
    takeAttachment(s, t.attachmentUrl);

    // The opener's own party is not shown a second time.
    const std::optional<QString> shownName = nonEmpty(s.selectedPartyName);
    if ((s.selectedPartyType == kCustomer && (sameText(s.linkedPartyId, p.customerId) || sameText(shownName, p.customerName)))
        || (s.selectedPartyType == kSupplier && (sameText(s.linkedPartyId, p.supplierId) || sameText(shownName, p.supplierName))))
        clearShownAndLinked(s);

    if (!s.selectedPartyName.isEmpty())
        return;
    if (p.customerId && filled(t.supplierId)) {
        s.selectedSupplierId = t.supplierId;
        showAndLink(s, kSupplier, t.supplierId, EntryPartyLists::nameIn(lists.suppliers, t.supplierId).value_or(QStringLiteral("Supplier")));
    } else if (p.supplierId && filled(t.customerId)) {
        s.selectedCustomerId = t.customerId;
        showAndLink(s, kCustomer, t.customerId, EntryPartyLists::nameIn(lists.customers, t.customerId).value_or(QStringLiteral("Customer")));
    } else if (t.paymentMethod == LedgerPaymentMethod::bank && p.bankId) {
        // Only a form opened from the bank account's own screen shows it: the entry alone does
        // not say which account moved the money.
        s.selectedBankId = p.bankId;
        showAndLink(s, kBank, p.bankId, p.bankName.value_or(QStringLiteral("Bank")));
    }
}

// The bank account's name on an older cash-book entry that kept it in its category.
QString bankNameFromCategory(const std::optional<QString>& category)
{
    static const QRegularExpression prefix(QStringLiteral("^Bank\\s*[-\u2014]\\s*"));
    if (!category || !prefix.match(*category).hasMatch())
        return {};
    QString name = *category;
    name.remove(prefix);
    return name.trimmed();
}

void openCashEntry(const CashEntryModel& c, const EntryFormParams& p, const EntryPartyLists& lists, EntryFormState& s)
{
    s.keypad.setAmountText(EntryFormPrefill::amountText(c.amount));
    s.selectedSubType = c.isCashIn() ? TransactionSubType::paymentReceived : TransactionSubType::paymentGiven;
    // A bank movement's party side under the same id knows the time and the item lines; the
    // cash book keeps the day alone.
    const bool twin = p.editTransaction && p.editTransaction->id == c.id;
    takeStoredDateTime(s, twin ? p.editTransaction->transactionDate : c.entryDate);
    if (twin)
        takeItems(s, *p.editTransaction);
    EntryFormPrefill::extractNotesAndBillNo(c.description.value_or(QString()), s);
    takeAttachment(s, c.attachmentUrl);

    const auto tag = PartyLinkHelper::parsePartyFromNotes(c.description);
    QString type = tag && !tag->type.isEmpty() ? tag->type : c.partyType.value_or(QString());
    std::optional<QString> id = tag && filled(tag->id) ? tag->id : (filled(c.partyId) ? c.partyId : std::nullopt);
    QString name = tag ? tag->name : QString();
    if (name.isEmpty())
        name = p.customerName.value_or(p.partyName.value_or(QString()));

    if (id) {
        // A bank movement only when the entry says so: its party is a bank account. A category
        // such as "Loan-Repayment" on a customer's entry keeps it the customer's.
        if (type == kBank) {
            if (name.isEmpty())
                name = bankNameFromCategory(c.category);
            if (name.isEmpty())
                name = EntryPartyLists::nameIn(lists.banks, id).value_or(QStringLiteral("Bank"));
            s.selectedBankId = id;
            showAndLink(s, kBank, id, name);
        } else if (type == kCustomer) {
            s.selectedCustomerId = id;
            showAndLink(s, kCustomer, id, name);
        } else if (type == kSupplier) {
            if (name.isEmpty())
                name = p.supplierName.value_or(QString());
            s.selectedSupplierId = id;
            showAndLink(s, kSupplier, id, name);
        }
    } else if (!name.isEmpty() && !type.isEmpty()) {
        // Only an entry that names a kind of party itself shows one: the opener's name alone
        // would make an unchanged save book an entry without party against a customer.
        s.selectedPartyName = name;
        s.selectedPartyType = type;
    } else {
        clearShownAndLinked(s);
        s.selectedCustomerId.reset();
        s.selectedSupplierId.reset();
    }
}

} // namespace

EntryFormState EntryFormPrefill::open(const EntryFormParams& p, const EntryPartyLists& lists, const QDateTime& now)
{
    EntryFormState s;
    takeDateTime(s, now);
    s.selectedCustomerId = p.customerId;
    s.selectedSupplierId = p.supplierId;
    s.selectedBankId = p.bankId;

    // The party the opener found tied to the entry, unless it is the opener itself.
    const auto& linkedId = p.linkedPartyId;
    if (p.isEditing() && p.linkedPartyName && linkedId && linkedId != p.customerId && linkedId != p.supplierId
        && linkedId != p.bankId) {
        const QString type = p.linkedPartyType.value_or(QString());
        showAndLink(s, type, linkedId, *p.linkedPartyName);
        if (type == kBank)
            s.selectedBankId = linkedId;
    }

    // Cleared so that only a category tag of the edited entry's notes fills it.
    s.category.clear();
    if (p.editCashEntry)
        openCashEntry(*p.editCashEntry, p, lists, s);
    else if (p.editTransaction)
        openLedgerEntry(*p.editTransaction, p, lists, s);
    else
        s.selectedSubType = p.initialSubType.value_or(TransactionSubType::creditEntry);
    // The cash-book entry's own category, else the tag, else the first of the form's direction.
    if (p.editCashEntry && filled(p.editCashEntry->category))
        s.category = *p.editCashEntry->category;
    if (s.category.isEmpty()) {
        s.category = EntryFormHeading::defaultCategory(s, p);
        if (p.editTransaction && !p.editCashEntry)
            s.untaggedCategory = s.category;
    }
    s.storedItemsLeftStock = EntrySavePlan::stockDirectionOf(s, p) == StockDirection::stockOut;
    return s;
}

void EntryFormPrefill::extractNotesAndBillNo(const QString& text, EntryFormState& s)
{
    if (text.isEmpty())
        return;
    if (const auto tag = PartyLinkHelper::parsePartyFromNotes(text)) {
        s.linkedPartyType = s.selectedPartyType = tag->type;
        s.linkedPartyName = s.selectedPartyName = tag->name;
        s.linkedPartyId = tag->id;
        if (tag->type == kBank)
            s.selectedBankId = tag->id;
        s.showDetails = true;
    }
    if (const auto category = CategoryHelper::parseCategory(text); category && !category->isEmpty()) {
        s.category = *category;
        s.showDetails = true;
    }
    const QString words = PartyLinkHelper::cleanUserNotes(text);
    static const QRegularExpression billNo(QStringLiteral("\\(?Bill\\s*No:?\\s*([^\\)]+)\\)?"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = billNo.match(words);
    if (!m.hasMatch()) {
        s.note = words.trimmed();
        return;
    }
    s.billNo = m.captured(1).trimmed();
    QString rest = words;
    rest.remove(m.captured(0));
    s.note = rest.trimmed();
    s.showDetails = true;
}

std::optional<QString> EntryFormPrefill::missingPartyName(const EntryFormState& s, const EntryFormParams& p,
                                                         const EntryPartyLists& lists)
{
    if (s.selectedPartyType.isEmpty() || !s.selectedPartyName.isEmpty())
        return std::nullopt;
    if (s.selectedPartyType == kCustomer && s.selectedCustomerId != p.customerId)
        return EntryPartyLists::nameIn(lists.customers, s.selectedCustomerId);
    if (s.selectedPartyType == kSupplier && s.selectedSupplierId != p.supplierId)
        return EntryPartyLists::nameIn(lists.suppliers, s.selectedSupplierId);
    if (s.selectedPartyType == kBank && s.selectedBankId != p.bankId)
        return EntryPartyLists::nameIn(lists.banks, s.selectedBankId);
    return std::nullopt;
}

QString EntryFormPrefill::amountText(Money amount)
{
    QString text = KeypadArithmetic::resultText(amount);
    if (text.contains(u'.') && text.endsWith(u'0'))
        text.chop(1);
    return text;
}

QString EntryFormPrefill::attachmentNameOf(const QString& address)
{
    // Inline data has no name; the box says what kind it is instead.
    if (address.startsWith(QStringLiteral("data:")))
        return {};
    QString segment;
    if (address.startsWith(QStringLiteral("http://")) || address.startsWith(QStringLiteral("https://"))) {
        const QUrl url(address);
        if (url.isValid())
            segment = url.fileName(QUrl::FullyDecoded);
    } else {
        segment = address.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    }
    if (segment.isEmpty())
        return QStringLiteral("Attachment");
    const qsizetype underscore = segment.indexOf(u'_');
    return underscore >= 0 ? segment.mid(underscore + 1) : segment;
}

} // namespace tv
