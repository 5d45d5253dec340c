#pragma once
// Captions of the items of a bottom navigation: five side by side on a phone leave each one a
// fifth of 400 px, so a caption of two words stands on two lines.
#include <QtCore/QString>

namespace tv {

// The caption with its gloss ("Reports (Khulasa)") below the word, or else broken at the space
// nearest its middle; a single word or a caption of a few letters stays as it is.
QString twoLineCaption(const QString& caption);

} // namespace tv
