#pragma once
// Calls refresh whenever a store the frame shows changes: the businesses, the signed-in user,
// the device's rights or the theme. Stores disposed by a reset are watched again as they return.
#include <QtCore/QObject>

#include <functional>

namespace tv {

void watchFrameStores(QObject* receiver, std::function<void()> refresh);

} // namespace tv
