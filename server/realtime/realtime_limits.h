#pragma once
// What one realtime socket may ask of the hub. Every bound keeps one socket (or one account with
// many) from costing the server more than a fixed share of memory and work.
#include <QtCore/QtGlobal>

namespace tvb::realtime {

inline constexpr int kMaxChannels = 100;          // joined topics per socket
inline constexpr int kMaxFiltersPerChannel = 32;  // postgres_changes entries per join
inline constexpr int kMaxFilterValue = 256;       // characters of a column=eq.value's value
inline constexpr qint64 kMaxMessageBytes = 1024 * 1024;

// Frames and bytes a socket may send: a burst, then a steady rate. Past either the socket is closed.
inline constexpr double kFrameBurst = 200;
inline constexpr double kFramesPerSecond = 50;
inline constexpr double kByteBurst = 32.0 * 1024 * 1024;
inline constexpr double kBytesPerSecond = 4.0 * 1024 * 1024;

// How long the hub trusts its answer to whether a socket's session holds the operator role, so a
// revoked operator's broadcasts stop reaching everyone within this many seconds.
inline constexpr qint64 kOperatorCheckSecs = 10;

// Bytes queued for a socket that does not read; past it the socket is dropped.
inline constexpr qint64 kMaxQueuedBytes = 4 * 1024 * 1024;

} // namespace tvb::realtime
