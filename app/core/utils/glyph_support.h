#pragma once
// Whether a text's pictures can be drawn at all here: a desktop without a colour emoji font
// shows a flag or a coin as boxes, which a screen had better leave out.
#include <QtCore/QString>

namespace tv {

// True when some installed font has a glyph for every character of the text. Each character
// is looked up once per run.
bool fontsDraw(const QString& text);

} // namespace tv
