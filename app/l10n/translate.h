#pragma once
// Turns an English interface text into Urdu or Roman Urdu by dictionary lookup.
#include "app_locale.h"

#include <QtCore/QString>

namespace tv {

// Pure: the same text and locale always give the same answer.
QString translate(const AppLocale& locale, const QString& text);
// With the locale the language setting currently holds.
QString translate(const QString& text);
// The locale the language setting currently holds; English where no application context is.
AppLocale shownLocale();
// For a button, tab or menu entry, where a bare "&" would mark a shortcut letter: the text
// translated, each "&" shown as itself.
QString translateLabel(const QString& text);

} // namespace tv
