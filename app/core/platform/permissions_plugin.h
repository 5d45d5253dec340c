#pragma once
#include "platform_export.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>

namespace tv {

// Run-time permissions (camera, storage, notifications) as the platform grants them.
class TV_PLATFORM_EXPORT PermissionsPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isGranted(const QString& permission) const = 0;
    virtual QCoro::Task<bool> request(QString permission) = 0;
};

} // namespace tv
