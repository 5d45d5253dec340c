#pragma once
// A file made in memory (a CSV of a report) handed to the share sheet: written under the app's
// folder for shared files by its (already safe) name, then offered with its text.
#include "core/platform/platform_result.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tv {

// A failed write or a missing share plugin comes back as the failure's reason.
QCoro::Task<PlatformStatus> shareBytesAsFile(QString fileName, QByteArray bytes, QString text, QString subject = {});

} // namespace tv
