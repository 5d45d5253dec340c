#pragma once
// What one connection may send and how long it may take, and how many connections are let in.
#include <QtCore/QtGlobal>

namespace tvb {

struct HttpLimits {
    qint64 maxBody = 20 * 1024 * 1024;
    // The request line and headers together: room for a long filter, refused past it.
    int maxHead = 256 * 1024;
    // From a request's first byte (a new connection's: from its start) until it is whole.
    int requestTimeoutMs = 30000;
    int idleTimeoutMs = 120000;
    int maxClientConnections = 128;
    int maxConnections = 4096;
    // A request still arriving after this long is slow; so many of those per address and in all.
    int slowAfterMs = 2000;
    int maxClientSlowRequests = 8;
    int maxSlowRequests = 256;
};

} // namespace tvb
