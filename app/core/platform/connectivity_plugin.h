#pragma once
#include "platform_export.h"

#include <QtCore/QObject>

namespace tv {

// What the operating system says about the network: reachable or not, and when that changes.
class TV_PLATFORM_EXPORT ConnectivityPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isOnline() const = 0;
signals:
    void onlineChanged(bool online);
};

} // namespace tv
