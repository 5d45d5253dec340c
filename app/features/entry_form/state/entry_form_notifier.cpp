#include "entry_form_notifier.h"

#include "features/entry_form/services/entry_form_prefill.h"
#include "features/entry_form/services/entry_party_choice.h"

namespace tv {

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
    if (!state().keypad.expression().isEmpty())
        change([](EntryFormState& s) { s.keypad.settle(); });
    return state().currentAmount();
}

void EntryFormNotifier::chooseParty(const LinkedPartyInfo& picked)
{
    change([&](EntryFormState& s) { EntryPartyChoice::choose(s, m_params, picked); });
}

void EntryFormNotifier::clearParty()
{
    change([&](EntryFormState& s) { EntryPartyChoice::clear(s, m_params); });
}

void EntryFormNotifier::lookUpMissingName(const EntryPartyLists& lists)
{
    if (const auto name = EntryFormPrefill::missingPartyName(state(), m_params, lists))
        change([&](EntryFormState& s) { s.selectedPartyName = *name; });
}

} // namespace tv
