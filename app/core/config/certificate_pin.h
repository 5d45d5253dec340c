#pragma once
// The one certificate a counter trusts for a shop server it paired with on the shop's network:
// the server makes its own, so no authority vouches for it, and the counter takes exactly the
// certificate whose SHA-256 fingerprint the pairing gave it, and nothing else at that address.
#include <QtCore/QList>
#include <QtCore/QString>

class QSslCertificate;
class QSslConfiguration;
class QSslError;

namespace tv::certificate_pin {

// A fingerprint as a counter keeps it: 64 lowercase hex digits. Typed or scanned text may carry
// spaces, colons and capitals; empty when the text is no SHA-256 fingerprint.
QString normalized(const QString& text);
// The fingerprint of a certificate (of its DER form).
QString of(const QSslCertificate& certificate);
// base, trusting no authority: every handshake then reports its chain, and only the pin passes.
QSslConfiguration pinnedConfiguration(const QSslConfiguration& base);
// Whether a handshake's complaints all concern the pinned certificate alone (a self-signed chain
// of one), so they may be ignored; a chain with any other certificate in it never passes.
bool acceptsChain(const QList<QSslError>& errors, const QString& pin);
// What a counter says when the server shows another certificate than the one it paired with.
QString refusalText();

} // namespace tv::certificate_pin
