#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tvb {

// The random secret kept in the file, made on first use (64 URL-safe characters, readable and
// writable by this user only); empty with the reason when the file cannot be written.
QByteArray readOrCreateSecretFile(const QString& path, QString* error);

} // namespace tvb
