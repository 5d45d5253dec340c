#pragma once
// What one connection may send and how long it may take, and how many connections are let in.
#include <QtCore/QtGlobal>

namespace tvb {

struct HttpLimits {
    qint64 maxBody = 20 * 1024 * 1024;
    // The request line and headers together: room for a long filter, refused past it.
    int maxHead = 256 * 1024;
    int requestTimeoutMs = 30000;
    int idleTimeoutMs = 120000;
    int maxClientConnections = 128;
    int maxConnections = 4096;
};

} // namespace tvb
