#pragma once
#include "platform_export.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QUrl>

namespace tv {

// Opens web addresses, WhatsApp, SMS and telephone links in the system's handler.
class TV_PLATFORM_EXPORT UrlLauncherPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool canLaunch(const QUrl& url) const = 0;
    virtual QCoro::Task<bool> launch(QUrl url) = 0;
};

} // namespace tv
