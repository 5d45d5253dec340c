/*
 * Applies the user's actions to the form's state. Each edit goes through change, which alters a
 * copy and hands it over whole, so fields set in one lambda become visible together. Item lines
 * drive the keypad text, and a party change can carry the category with it. A save calls
 * settleAmount before it reads the rest of the state.
 */
#include "entry_form_notifier.h"

#include "features/entry_form/services/entry_form_heading.h"
#include "features/entry_form/services/entry_form_prefill.h"
#include "features/entry_form/services/entry_party_choice.h"

#include <cmath>

namespace tv {

// The base class is initialised before m_params, so open reads params before they are moved from.
EntryFormNotifier::EntryFormNotifier(EntryFormParams params, const EntryPartyLists& lists, const QDateTime& now, QObject* parent)
    : StateNotifier(EntryFormPrefill::open(params, lists, now), parent), m_params(std::move(params))
{
}

void EntryFormNotifier::pressKey(const QString& label)
{
    change([&](EntryFormState& s) { s.keypad.press(label); });
}

void EntryFormNotifier::typeAmount(const QString& text)
{
    change([&](EntryFormState& s) { s.keypad.setTypedText(text); });
}

Money EntryFormNotifier::settleAmount()
{
    // An empty expression has nothing to finish, so no state change is made. With item lines
    // present the answer is their total, whatever the keypad holds.
    if (!state().keypad.expression().isEmpty())
        change([](EntryFormState& s) { s.keypad.settle(); });
    return state().currentAmount();
}

namespace {
// A category the user has not chosen follows the party: a customer picked for money given turns
// "Expense" into "Other", and clearing the party turns it back.
template <typename Choice>
void changeParty(EntryFormState& s, const EntryFormParams& p, Choice&& choice)
{
    // Must be worked out before choice runs, since the default depends on the party. A category
    // equal to that default counts as not chosen, even if the user picked it by hand.
    const bool chosenByUser = s.category != EntryFormHeading::defaultCategory(s, p);
    choice(s);
    if (!chosenByUser)
        s.category = EntryFormHeading::defaultCategory(s, p);
}
} // namespace

void EntryFormNotifier::chooseParty(const LinkedPartyInfo& picked)
{
    change([&](EntryFormState& s) { changeParty(s, m_params, [&](EntryFormState& t) { EntryPartyChoice::choose(t, m_params, picked); }); });
}

void EntryFormNotifier::clearParty()
{
    change([&](EntryFormState& s) { changeParty(s, m_params, [&](EntryFormState& t) { EntryPartyChoice::clear(t, m_params); }); });
}

void EntryFormNotifier::lookUpMissingName(const EntryPartyLists& lists)
{
    // With no name found the state is left untouched; otherwise only the shown name changes, not
    // the party ids.
    if (const auto name = EntryFormPrefill::missingPartyName(state(), m_params, lists))
        change([&](EntryFormState& s) { s.selectedPartyName = *name; });
}

void EntryFormNotifier::setNote(const QString& text)
{
    change([&](EntryFormState& s) { s.note = text; });
}

void EntryFormNotifier::setBillNo(const QString& text)
{
    change([&](EntryFormState& s) { s.billNo = text; });
}

void EntryFormNotifier::setDate(const QDate& date)
{
    change([&](EntryFormState& s) { s.selectedDate = date; });
}

void EntryFormNotifier::setTime(const QTime& time)
{
    change([&](EntryFormState& s) { s.selectedTime = time; });
}

void EntryFormNotifier::setShowDetails(bool shown)
{
    change([&](EntryFormState& s) { s.showDetails = shown; });
}

// EntryFormSaver::save returns at once while this flag is set, so one form cannot run two saves
// together.
void EntryFormNotifier::setSaving(bool saving)
{
    change([&](EntryFormState& s) { s.isSaving = saving; });
}

void EntryFormNotifier::setUploading(bool uploading)
{
    change([&](EntryFormState& s) { s.isUploading = uploading; });
}

void EntryFormNotifier::setCategory(const QString& name)
{
    // A blank name is ignored, so the category cannot be emptied this way.
    if (!name.trimmed().isEmpty())
        change([&](EntryFormState& s) { s.category = name.trimmed(); });
}

void EntryFormNotifier::setCustomCategories(const QStringList& names)
{
    change([&](EntryFormState& s) { s.customCategories = names; });
}

void EntryFormNotifier::attach(const QString& url, const QString& name)
{
    change([&](EntryFormState& s) {
        s.attachmentUrl = url;
        s.attachmentName = name;
    });
}

QString EntryFormNotifier::detachAttachment()
{
    const EntryFormState& now = state();
    const QString shown = now.attachmentUrl.value_or(QString());
    // Worked out before the change below clears the address. The address the form opened with
    // yields empty, so the caller is not told to delete a file the stored entry still uses.
    const QString unstored = !shown.isEmpty() && shown != now.initialAttachmentUrl.value_or(QString()) ? shown : QString();
    change([](EntryFormState& s) {
        s.attachmentUrl.reset();
        s.attachmentName.clear();
    });
    return unstored;
}

namespace {
QString wholeTotalText(const EntryFormState& s)
{
    // No lines gives an empty text, not "0", so removing the last line blanks the amount.
    if (s.items.isEmpty())
        return {};
    // A total of 149.5 becomes "150" in the keypad, while currentAmount still takes the unrounded
    // total from the lines.
    return QString::number(qint64(std::llround(s.itemsTotal().toDouble())));
}
} // namespace

void EntryFormNotifier::addItem(const TransactionItem& item)
{
    change([&](EntryFormState& s) {
        // The line goes in first, because wholeTotalText sums the items of this same copy.
        s.items.append(item);
        s.keypad.setAmountText(wholeTotalText(s));
        s.showDetails = true;
    });
}

void EntryFormNotifier::removeItem(int index)
{
    // QList::removeAt needs a valid position, so an index outside the list is ignored.
    if (index < 0 || index >= state().items.size())
        return;
    change([&](EntryFormState& s) {
        s.items.removeAt(index);
        s.keypad.setAmountText(wholeTotalText(s));
    });
}

} // namespace tv

#include "moc_entry_form_notifier.cpp"
