/*
 * Folds an entry's notes and description into one text and takes them apart again, trying the
 * known description first, then an item list, else keeping the whole text as notes.
 */
#include "backend_notes.h"

#include "features/ledger/models/transaction_item.h"

namespace tv::backend_notes {

namespace {

bool isEmpty(const std::optional<QString>& v)
{
    return !v || v->isEmpty();
}

} // namespace

std::optional<QString> join(const std::optional<QString>& notes, const std::optional<QString>& description)
{
    if (isEmpty(description))
        return isEmpty(notes) ? std::nullopt : notes;
    if (isEmpty(notes))
        return description;
    // Notes "Paid - rice" with description "rice" come back unchanged, so a second join adds
    // nothing.
    if (*notes == *description || notes->endsWith(kSeparator + *description))
        return notes;
    return *notes + kSeparator + *description;
}

Split split(const std::optional<QString>& backendNotes, const std::optional<QString>& known)
{
    if (isEmpty(backendNotes))
        return {};
    const QString& text = *backendNotes;
    if (!isEmpty(known)) {
        if (text == *known)
            return {std::nullopt, known};
        // With "rice" known, "Paid - rice" is 11 characters; less 4 and the separator's 3, "Paid"
        // is left.
        if (text.endsWith(kSeparator + *known))
            return {text.left(text.size() - kSeparator.size() - known->size()), known};
    }
    if (TransactionItem::fromItemsText(text))
        return {std::nullopt, text};
    // The item list is the last part; the words before it may hold the separator themselves.
    for (qsizetype at = text.indexOf(kSeparator + u'['); at >= 0; at = text.indexOf(kSeparator + u'[', at + 1)) {
        // The rest keeps its bracket; one that does not parse sends the search on to the next
        // separator.
        const QString rest = text.mid(at + kSeparator.size());
        if (TransactionItem::fromItemsText(rest))
            return {text.left(at), rest};
    }
    return {text, std::nullopt};
}

} // namespace tv::backend_notes
