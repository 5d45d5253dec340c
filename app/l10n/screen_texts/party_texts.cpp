// Customers, suppliers, the party hub, ledgers, reminders and their reports.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kPartyTexts[] = {
    {u"PLACEHOLDER_PARTY", u"PLACEHOLDER_PARTY_UR", u"PLACEHOLDER_PARTY_RO"},
};
} // namespace

std::span<const ScreenText> partyTexts()
{
    return kPartyTexts;
}

} // namespace tv::l10n
