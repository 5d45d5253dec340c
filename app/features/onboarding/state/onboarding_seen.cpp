/*
 * Reads and writes one yes-or-no flag in the preferences; a missing value counts as not seen.
 */
#include "onboarding_seen.h"

#include "core/services/preferences.h"

namespace tv {

bool onboardingSeen(const Preferences& preferences)
{
    return preferences.getBool(kOnboardingSeenKey).value_or(false);
}

bool markOnboardingSeen(Preferences& preferences)
{
    return preferences.setValue(kOnboardingSeenKey, true);
}

} // namespace tv
