#pragma once
// Whether this device has been through the introduction: a first start shows it before the login,
// later starts go straight to the login.
#include <QtCore/QString>

namespace tv {

class Preferences;

inline const QString kOnboardingSeenKey = QStringLiteral("has_seen_mobile_onboarding_v1");

bool onboardingSeen(const Preferences& preferences);
// False when the flag could not be stored.
bool markOnboardingSeen(Preferences& preferences);

} // namespace tv
