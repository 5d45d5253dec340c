/*
 * Translates between an expense entry as stored and the separate fields a form edits. The
 * constructor for an edited entry takes the description apart into party, note and bill number;
 * description() puts them together again, and entryFor() places the result in an entry. The two
 * directions must agree on the text's format, or an edit would lose or double parts of it.
 * Replaced and removed attachments are only listed here, not deleted.
 */
#include "add_expense_draft.h"

#include "core/ledger/party_link_helper.h"
#include "core/utils/keypad_arithmetic.h"
#include "features/expenses/models/expense_entry_helper.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

namespace tv {

AddExpenseDraft::AddExpenseDraft(bool cashIn, QDateTime now) : cashIn(cashIn), entryDate(std::move(now))
{
    // Drops the seconds: 14:35:42 becomes 14:35:00.
    entryDate.setTime(QTime(entryDate.time().hour(), entryDate.time().minute()));
}

AddExpenseDraft::AddExpenseDraft(const ExpenseEntryModel& entry) : edited(entry), cashIn(ExpenseEntryHelper::isCashIn(entry))
{
    showDetails = true;
    entryDate = entry.expenseDate.toLocalTime();
    entryDate.setTime(QTime(entryDate.time().hour(), entryDate.time().minute()));
    // 1200 for a whole amount, 12.5 otherwise.
    const QString stored = KeypadArithmetic::resultText(entry.amount);
    // Only one closing zero after a decimal point is cut: "12.50" becomes "12.5", while "1200" has
    // no point and keeps its zeros.
    keypad.setAmountText(stored.contains(u'.') && stored.endsWith(u'0') ? stored.chopped(1) : stored);
    const QString description = entry.description.value_or(QString());
    if (const auto party = PartyLinkHelper::parsePartyFromNotes(description)) {
        partyType = party->type;
        partyId = party->id;
        partyName = party->name;
        if (partyType == QLatin1String("bank"))
            bankId = party->id;
    }
    // The entry's own party id wins over the one read from the tag.
    if (entry.partyId && !entry.partyId->isEmpty())
        partyId = entry.partyId;
    // Both tags come off first, because a bill number without a closing ")" runs to the end of the
    // text and would swallow a tag behind it.
    const NoteAndBill split = splitNote(PartyLinkHelper::stripPartyTag(ExpenseEntryHelper::stripTypeTag(description)));
    note = split.note;
    billNo = split.billNo;
    if (entry.attachmentUrl && !entry.attachmentUrl->isEmpty()) {
        attachmentUrl = entry.attachmentUrl;
        attachmentName = fileNameFromUrl(*entry.attachmentUrl);
    }
}

void AddExpenseDraft::linkParty(const QString& type, const std::optional<QString>& id, const QString& name)
{
    partyType = type;
    partyId = id && !id->isEmpty() ? id : std::nullopt;
    partyName = name.trimmed();
    bankId = type == QLatin1String("bank") ? partyId : std::nullopt;
}

void AddExpenseDraft::attach(const QString& url, const QString& name)
{
    // Attaching the same address again must not list it, or the file still in use would be deleted
    // after saving.
    if (hasAttachment() && *attachmentUrl != url)
        discardedFiles << *attachmentUrl;
    attachmentUrl = url;
    attachmentName = name;
}

void AddExpenseDraft::clearAttachment()
{
    if (hasAttachment())
        discardedFiles << *attachmentUrl;
    attachmentUrl.reset();
    attachmentName.clear();
}

QString AddExpenseDraft::partyLabel() const
{
    static const QRegularExpression cut(QStringLiteral("\\s*[-\u2014\u2192].*$"));
    // Works on a copy, so "Ali - Customer" is shown as "Ali" while description() still writes the
    // full name into the tag.
    return QString(partyName).remove(cut).trimmed();
}

QString AddExpenseDraft::description() const
{
    QString text = note.trimmed();
    const QString bill = billNo.trimmed();
    // Note "Lunch" with bill 123 gives "Lunch (Bill No: 123)"; without a note it is "Bill No:
    // 123". splitNote reads both forms back.
    if (!bill.isEmpty())
        text = text.isEmpty() ? QStringLiteral("Bill No: ") + bill : text + QStringLiteral(" (Bill No: ") + bill + u')';
    if (!partyName.isEmpty() && !partyType.isEmpty())
        text = PartyLinkHelper::buildNotesWithPartyTag(text, {partyType, partyId.value_or(QString()), partyName});
    // After the party tag, which takes direction tags out of what it is given.
    return ExpenseEntryHelper::buildNotesWithType(text, cashIn);
}

ExpenseEntryModel AddExpenseDraft::entryFor(const QString& accountId) const
{
    ExpenseEntryModel e = edited.value_or(ExpenseEntryModel{});
    // The account given counts for a new entry only; an edited one stays in its own account.
    if (!edited)
        e.expenseAccountId = accountId;
    e.amount = currentAmount();
    e.description = description();
    e.expenseDate = QDateTime(entryDate.date(), QTime(entryDate.time().hour(), entryDate.time().minute()));
    e.partyId = partyName.isEmpty() ? std::nullopt : partyId;
    e.attachmentUrl = hasAttachment() ? attachmentUrl : std::nullopt;
    return e;
}

AddExpenseDraft::NoteAndBill AddExpenseDraft::splitNote(const QString& withoutTags)
{
    // An optional "(", "Bill", blanks, "No", an optional ":", blanks, the number up to ")" or the end.
    static const QRegularExpression bill(QStringLiteral("\\(?Bill\\s*No:?\\s*([^)]*)\\)?"), QRegularExpression::CaseInsensitiveOption);
    const QString rest = withoutTags.trimmed();
    const QRegularExpressionMatch m = bill.match(rest);
    if (!m.hasMatch())
        return {rest, {}};
    // For "Lunch (Bill No: 123)" the whole match "(Bill No: 123)" is taken out, leaving "Lunch",
    // and the inner group gives "123".
    return {QString(rest).remove(m.captured(0)).trimmed(), m.captured(1).trimmed()};
}

QString AddExpenseDraft::fileNameFromUrl(const QString& url)
{
    const QUrl parsed(url);
    QString last = parsed.isValid() ? QUrl::fromPercentEncoding(parsed.path().section(u'/', -1).toUtf8()) : QString();
    if (last.isEmpty())
        return QStringLiteral("Attachment");
    // Only the first underscore cuts, so "17_bill_2.pdf" is shown as "bill_2.pdf".
    const qsizetype underscore = last.indexOf(u'_');
    return underscore >= 0 ? last.mid(underscore + 1) : last;
}

} // namespace tv
