#pragma once
// The sign-in store words some refusals in Roman Urdu; the English sign-in pages show them in their
// own language, so one page never mixes two.
#include <QtCore/QString>

namespace tv {

// The wording of a store message in the chosen language; any other message comes back as it is.
QString inScreenLanguage(const QString& storeMessage);

} // namespace tv
