#pragma once
// The names of units as the screens show them. The shop's units are stored as named ("Pcs",
// "Kilogram (Kg)", "Dozen"); the usual ones show in the interface language, any other as typed.
#include "app_locale.h"

#include <QtCore/QString>

namespace tv {

// A known unit's name in the language (matched whole, in any letter case); other names unchanged.
QString shownUnit(const AppLocale& locale, const QString& unit);
// With the language the setting currently holds.
QString shownUnit(const QString& unit);

} // namespace tv
