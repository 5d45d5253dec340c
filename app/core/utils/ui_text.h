#pragma once
// The shared widgets' texts in the chosen language. The widgets sit below the dictionaries, so the
// application hands its lookup in at start; until then, and in English, a text shows as written.
#include <QtCore/QString>

#include <functional>

namespace tv {

using TextLookup = std::function<QString(const QString&)>;

void setTextLookup(TextLookup lookup);
QString uiText(const QString& english);

} // namespace tv
