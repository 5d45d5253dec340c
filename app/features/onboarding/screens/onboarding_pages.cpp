/*
 * Registers the introduction under the name "OnboardingScreen", with a factory that ignores its
 * arguments and makes a new screen.
 */
#include "onboarding_pages.h"

#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"
#include "onboarding_screen.h"

namespace tv {

TV_START_ONLY void registerOnboardingPages()
{
    PageRegistry::instance().add(QStringLiteral("OnboardingScreen"), [](const QVariantMap&) { return new OnboardingScreen; });
}

} // namespace tv
