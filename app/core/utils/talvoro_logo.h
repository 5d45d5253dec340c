#pragma once
// The built-in application logo (192 x 192, RGBA PNG), kept as Base64 text and decoded once.
#include <QtCore/QByteArray>
#include <QtGui/QImage>

namespace tv {

extern const char* const kTalvoroLogoBytes;

// The decoded logo; the bundled "assets/icons/app_icon.png" when the bytes cannot be decoded.
const QImage& talvoroLogo();
// The logo as PNG bytes for documents; the bundled file's bytes when the built-in ones are empty.
const QByteArray& talvoroLogoPng();

} // namespace tv
