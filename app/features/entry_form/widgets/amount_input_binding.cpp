/*
 * Wires the card and the keypad to the form in a loop: keys and typed text go to the form, and its
 * changed signal runs refresh, which redraws both widgets from the form's state.
 */
#include "amount_input_binding.h"

#include "features/entry_form/state/entry_form_notifier.h"
#include "features/entry_form/widgets/amount_card.h"
#include "core/widgets/amount_keypad.h"

namespace tv {

void bindAmountInput(AmountCard& card, AmountKeypad& keypad, EntryFormNotifier& form)
{
    // Holds plain references, so the keypad must live as long as the card and the form can still
    // trigger it.
    const auto refresh = [&card, &keypad, &form] {
        const EntryFormState& s = form.state();
        card.setThemeColor(s.themeColor());
        keypad.setThemeColor(s.themeColor());
        // No item lines means no total at all rather than a zero one, which keeps the field
        // editable.
        card.showAmount(s.keypad, s.items.isEmpty() ? std::nullopt : std::optional(s.itemsTotal()));
    };
    QObject::connect(&keypad, &AmountKeypad::keyPressed, &form, &EntryFormNotifier::pressKey);
    QObject::connect(&card, &AmountCard::keyPressed, &form, &EntryFormNotifier::pressKey);
    QObject::connect(&card, &AmountCard::amountTyped, &form, &EntryFormNotifier::typeAmount);
    QObject::connect(&form, &Notifier::changed, &card, refresh);
    // Fills the widgets once now, as changed has not fired yet.
    refresh();
}

} // namespace tv
