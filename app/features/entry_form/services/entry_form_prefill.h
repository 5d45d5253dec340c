#pragma once
// How the entry form fills itself when it opens: a new entry of the opener's type, or an edited
// ledger or cash-book entry split back into amount, date, note, bill number, category and
// party. Pure: reads only what it is given.
#include "features/entry_form/models/entry_form_params.h"
#include "features/entry_form/models/entry_party_lists.h"
#include "features/entry_form/state/entry_form_state.h"

#include <QtCore/QDateTime>

namespace tv {

class EntryFormPrefill {
public:
    // The state of a form opened with these parameters at `now` (the date and time of a new
    // entry). A cash-book entry to edit wins over a ledger entry.
    static EntryFormState open(const EntryFormParams& params, const EntryPartyLists& lists, const QDateTime& now);

    // Stored notes split back into the form's fields: the party tag becomes the party to tag and
    // the one shown, the category tag the category, a "(Bill No: 77)" the bill number, and the
    // rest the note. A tag or a bill number opens the detailed form. Empty text changes nothing.
    static void extractNotesAndBillNo(const QString& text, EntryFormState& state);

    // The name for a party box that shows a type without a name, looked up by id in its list;
    // the opener's own party is not looked up. None when there is nothing to look up or the
    // list does not know the id.
    static std::optional<QString> missingPartyName(const EntryFormState& state, const EntryFormParams& params,
                                                   const EntryPartyLists& lists);

    // An amount as the field shows it: 1500, 1500.5, 2500.75.
    static QString amountText(Money amount);
    // The name shown for an attachment address: its last path segment, without the generated
    // id before the first "_"; "Attachment" when it has none.
    static QString attachmentNameOf(const QString& address);
};

} // namespace tv
