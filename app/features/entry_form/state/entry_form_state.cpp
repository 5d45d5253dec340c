/*
 * Works out the entry's amount, from its item lines or, without any, from the keypad.
 */
#include "entry_form_state.h"

namespace tv {

Money EntryFormState::itemsTotal() const
{
    Money total;
    for (const TransactionItem& item : items)
        total += item.total();
    return total;
}

Money EntryFormState::currentAmount() const
{
    return items.isEmpty() ? keypad.amount() : itemsTotal();
}

} // namespace tv
