#include "onboarding_pages.h"

#include "core/widgets/page_registry.h"
#include "onboarding_screen.h"

namespace tv {

void registerOnboardingPages()
{
    PageRegistry::instance().add(QStringLiteral("OnboardingScreen"), [](const QVariantMap&) { return new OnboardingScreen; });
}

} // namespace tv
