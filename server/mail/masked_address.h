#pragma once
#include <QtCore/QString>

namespace tvb {

// An address for logs and the console: enough to tell addresses apart, not enough to read them
// ("a***@shop.pk").
QString maskedAddress(const QString& email);

} // namespace tvb
