#include "shared_file.h"

namespace tv {

// Stand-in until the share lands.
QCoro::Task<PlatformStatus> shareBytesAsFile(QString, QByteArray, QString, QString)
{
    co_return PlatformStatus::failure(QStringLiteral("Sharing is not available"));
}

} // namespace tv
