#pragma once
// Ties the amount card and the calculator keypad to the form's state: keys and typing go in,
// and the card shows the sum (or the item lines' total) after every change.

namespace tv {

class AmountCard;
class CalculatorKeypad;
class EntryFormNotifier;

void bindAmountInput(AmountCard& card, CalculatorKeypad& keypad, EntryFormNotifier& form);

} // namespace tv
