#pragma once
#include "platform_export.h"
#include "platform_result.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QStringList>

namespace tv {

// Handing a file or a text to another application.
class TV_PLATFORM_EXPORT SharePlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // text goes with the files; subject is the title the receiving application may show (a
    // mail's subject line).
    virtual QCoro::Task<PlatformStatus> shareFiles(QStringList paths, QString text, QString subject) = 0;
    virtual QCoro::Task<PlatformStatus> shareText(QString text) = 0;
};

} // namespace tv
