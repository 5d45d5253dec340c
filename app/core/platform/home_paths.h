#pragma once
// The folder this installation keeps its preferences, database and fallback secrets in, and the
// owner-only modes its files and folders are kept at.
#include "platform_export.h"

#include <QtCore/QString>

namespace tv::paths {

// TALVORO_HOME when set (tests and a second instance use their own folder), else the
// user's application data folder. Created owner-only when missing.
TV_PLATFORM_EXPORT QString talvoroHome();

// Keeps a file to this user (0600) or a folder (0700; 0711 as root, so the postgres user that
// PostgreSQL runs as can pass through to the shop server's cluster). Set explicitly, so the umask
// does not decide. *tightened: whether others could read or enter it before. False when the path
// is missing or its mode cannot be changed.
TV_PLATFORM_EXPORT bool keepToOwner(const QString& path, bool* tightened = nullptr);

// Creates an empty file only this user can read or write, unless something is there already;
// a program that writes it later (SQLite, QSettings) keeps that mode. False when it could not
// be made.
TV_PLATFORM_EXPORT bool makeOwnerOnlyFile(const QString& path);

// While the launcher starts a shop server on this PC again after it died, it keeps this file in
// the server's folder: the launcher's process id on the first line, the server's address on the
// second, and on a third line kShopServerPortTaken while another program holds the server's port.
// The application says so in its window while it cannot reach that address.
TV_PLATFORM_EXPORT QString shopServerRestartFile(const QString& home);
inline constexpr char kShopServerPortTaken[] = "port-taken";

// Present while the owner lets counters on the shop's network reach the shop server: the server
// then listens there with TLS, showing the certificate in shopServerCertificateFile.
TV_PLATFORM_EXPORT QString shopServerNetworkFile(const QString& home);
TV_PLATFORM_EXPORT QString shopServerCertificateFile(const QString& home);
TV_PLATFORM_EXPORT QString shopServerKeyFile(const QString& home);

} // namespace tv::paths
