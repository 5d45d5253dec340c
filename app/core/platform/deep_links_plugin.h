#pragma once
#include "platform_export.h"

#include <QtCore/QObject>
#include <QtCore/QUrl>

namespace tv {

// Links of the application's own scheme handed to it by the system.
class TV_PLATFORM_EXPORT DeepLinksPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QUrl initialLink() const = 0;
signals:
    void linkReceived(const QUrl& url);
};

} // namespace tv
