#pragma once
// The first use of a font in the process is dear: the font is matched to its files, a face is
// loaded, and its glyphs are drawn once into the painter's glyph cache. A screen built while the
// person at the PC waits (the lock screen waiting for the PIN) can have the fonts of the next one
// made ready, one at a time, so that screen's first paint finds them made.
#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtGui/QFont>

namespace tv::font_warmup {

// The fonts the desktop home sets its text in, as the style sheet gives them to its widgets (the
// theme's families, a pixel size, a weight): the money cards, the quick figures, the chart, the
// sidebar and the header.
QList<QFont> homeFonts();

// The fonts the home's header sets its greeting in, the one a label has before its style is
// applied first.
QList<QFont> greetingFonts();

// Whether the font, or a font it falls back to, draws the code point. The answer looks through
// every fallback font (milliseconds) and is the same for the same font, so it is kept per font
// for the run: a screen asks it on every frame it builds, the lock screen ahead of the home.
bool draws(const QFont& font, char32_t codePoint);
// Finds draws()'s answer for each font on a thread of its own and keeps it once back on this one,
// so a later draws() of the same font is a look-up: the fonts' fallbacks are matched one by one,
// tens of milliseconds no turn of this thread's event loop should wait behind. Gives the answers
// in the order of the fonts.
QCoro::Task<QList<bool>> learnDraws(QList<QFont> fonts, char32_t codePoint);
// The waving hand of the home's greeting.
inline constexpr char32_t kWavingHand = 0x1F44B;

// Matches the font, shapes a line of the letters and digits a screen shows in it and draws it
// once, so the glyph cache holds them. A few milliseconds.
void warm(const QFont& font);

} // namespace tv::font_warmup
