#pragma once
#include "platform_export.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QStringList>

namespace tv {

// The system's open and save dialogs. An empty answer means the user cancelled.
class TV_PLATFORM_EXPORT FileSelectorPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // filters like "Images (*.png *.jpg)"
    virtual QCoro::Task<QString> openFile(QString title, QStringList filters) = 0;
    virtual QCoro::Task<QStringList> openFiles(QString title, QStringList filters) = 0;
    virtual QCoro::Task<QString> saveFile(QString title, QString suggestedName, QStringList filters) = 0;
    virtual QCoro::Task<QString> directory(QString title) = 0;
};

} // namespace tv
