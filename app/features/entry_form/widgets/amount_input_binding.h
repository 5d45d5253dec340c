#pragma once
// Ties the amount card and the calculator keypad to the form's state: keys and typing go in,
// and the card shows the sum (or the item lines' total) after every change.

namespace tv {

class AmountCard;
class AmountKeypad;
class EntryFormNotifier;

void bindAmountInput(AmountCard& card, AmountKeypad& keypad, EntryFormNotifier& form);

} // namespace tv
