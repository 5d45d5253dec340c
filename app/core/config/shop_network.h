#pragma once
// The shop server this PC runs for itself, as the application sees it: whether the owner lets
// counters on the shop's network reach it, and the address and certificate those counters need.
#include "build_settings.h"

#include <QtCore/QStringList>

namespace tv::shop_network {

// This PC's addresses on its networks (IPv4, running, not loopback), then 127.0.0.1 and its host
// name: what the server's certificate is issued for.
QStringList names();
// The first address on a network; empty when this PC is on none.
QString address();

// Whether own is the shop server the launcher runs on this PC (loopback, at its kept port).
bool runsHere(const BuildSettings& own, const QString& home);
// Whether the owner chose to let the shop's network in; changing it makes the server listen there
// with TLS or go back to this PC alone. False with the reason when the choice cannot be kept.
bool chosen(const QString& home);
bool choose(const QString& home, bool on, QString* why);
// The SHA-256 fingerprint of the certificate the server made; empty before it made one.
QString fingerprint(const QString& home);
// What this PC's own application uses once the server listens as chosen: https at loopback
// pinned to the certificate on the network, plain http at loopback otherwise.
BuildSettings ownSettings(const BuildSettings& own, bool onNetwork, const QString& home);
// What another counter needs: the network address with the pin while the server is on the network,
// own as it is otherwise.
BuildSettings forCounters(const BuildSettings& own, const QString& home);
// Whether the shop's mail settings reach the server (TALVORO_BACKEND_SMTP_URL): without them a
// server on the network keeps sign-in codes to itself and counters pair by PIN alone.
bool mailConfigured();

} // namespace tv::shop_network
