#pragma once
#include "platform_export.h"
#include "platform_result.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>

namespace tv {

// Key-value store for secrets, kept by the operating system's credential store where it has one.
class TV_PLATFORM_EXPORT SecureStoragePlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // A missing key is a success without a value.
    virtual QCoro::Task<PlatformResult<QString>> read(QString key) = 0;
    virtual QCoro::Task<PlatformStatus> write(QString key, QString value) = 0;
    virtual QCoro::Task<PlatformStatus> remove(QString key) = 0;

    using Entries = QList<QPair<QString, QString>>;
    // The values one action stores, in order; stops at the first that fails. A store kept in
    // one file writes them together.
    virtual QCoro::Task<PlatformStatus> writeAll(Entries entries);
};

} // namespace tv
