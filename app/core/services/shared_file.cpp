#include "shared_file.h"

#include "core/platform/plugin_registry.h"
#include "core/platform/share_plugin.h"
#include "core/services/pdf_file_handoff.h"
#include "core/utils/file_names.h"

#include <QtCore/QSaveFile>

namespace tv {

namespace {

// The name kept to one plain file of the outbox whatever it holds: its stem and its extension
// each through the one file-name rule, so a name already safe stays as it is.
QString sharedFileSafeName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return safeFileNamePart(fileName.isEmpty() ? QStringLiteral("file") : fileName);
    return safeFileName(fileName.left(dot), fileName.mid(dot + 1));
}

} // namespace

QCoro::Task<PlatformStatus> shareBytesAsFile(QString fileName, QByteArray bytes, QString text, QString subject)
{
    auto* share = PluginRegistry::instance().get<SharePlugin>(plugin_names::share);
    if (!share)
        co_return PlatformStatus::failure(kNotAvailable);
    const QString folder = outboxFolder();
    if (folder.isEmpty())
        co_return PlatformStatus::failure(QStringLiteral("the outbox folder could not be made"));
    // Whole or nothing: the file appears only once every byte is on disk.
    const QString path = folder + QLatin1Char('/') + sharedFileSafeName(fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        co_return PlatformStatus::failure(file.errorString().isEmpty() ? QStringLiteral("the file could not be written") : file.errorString());
    const QStringList files{path};
    QCoro::Task<PlatformStatus> sharing = share->shareFiles(files, text, subject);
    co_return co_await std::move(sharing);
}

} // namespace tv
