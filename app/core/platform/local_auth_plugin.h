/*
 * An abstract interface whose three questions each answer with an awaitable bool; the reason is
 * passed by value so a suspended coroutine keeps its own copy.
 */
#pragma once
#include "platform_export.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>

namespace tv {

// Biometric or operating-system authentication prompt.
class TV_PLATFORM_EXPORT LocalAuthPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QCoro::Task<bool> canCheckBiometrics() = 0;
    virtual QCoro::Task<bool> isDeviceSupported() = 0;
    virtual QCoro::Task<bool> authenticate(QString reason) = 0;
};

} // namespace tv
