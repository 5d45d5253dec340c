#pragma once
#include "platform_export.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>

namespace tv {

// Speech recognition. Registered for completeness; the voice entry screen simulates recognition.
class TV_PLATFORM_EXPORT SpeechPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QCoro::Task<bool> initialize() = 0;
    virtual bool isAvailable() const = 0;
};

} // namespace tv
