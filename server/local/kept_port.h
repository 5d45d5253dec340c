#pragma once
// The port the shop server answers on, chosen once and kept in its folder, so a counter that
// learned the address finds the server there after every restart.
#include <QtCore/QString>

namespace tvb {

// The port kept in the file; 0 when there is none yet (or it does not hold a port).
int readKeptPort(const QString& path);
// Keeps the port in the file, readable and writable by this user only.
bool keepPort(const QString& path, int port, QString* error);
// Whether another program holds the port on the loopback address.
bool portHeldElsewhere(int port);

} // namespace tvb
