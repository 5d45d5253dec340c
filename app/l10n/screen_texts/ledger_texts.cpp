// Entries: the all-entries view, entry details, the entry form, the cash book, banks and backups.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kLedgerTexts[] = {
    {u"PLACEHOLDER_LEDGER", u"PLACEHOLDER_LEDGER_UR", u"PLACEHOLDER_LEDGER_RO"},
};
} // namespace

std::span<const ScreenText> ledgerTexts()
{
    return kLedgerTexts;
}

} // namespace tv::l10n
