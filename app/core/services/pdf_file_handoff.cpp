#include "pdf_file_handoff.h"

#include "core/platform/file_selector_plugin.h"
#include "core/platform/home_paths.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/share_plugin.h"
#include "core/utils/file_names.h"

#include <QtCore/QDir>
#include <QtCore/QSaveFile>

namespace tv {

namespace {

PdfHandoff handoffFailed(QString error)
{
    return {PdfHandoff::Kind::failed, {}, error.isEmpty() ? QStringLiteral("unknown error") : std::move(error)};
}

// Whole or nothing: the file appears only once every byte is on disk.
PdfHandoff writePdfFile(const QByteArray& pdf, const QString& path)
{
    if (pdf.isEmpty())
        return handoffFailed(QStringLiteral("the document is empty"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        return handoffFailed(file.errorString());
    return {PdfHandoff::Kind::written, path, {}};
}

} // namespace

QString outboxFolder()
{
    const QString folder = paths::talvoroHome() + QStringLiteral("/outbox");
    return QDir().mkpath(folder) ? folder : QString();
}

QCoro::Task<PdfHandoff> savePdfAs(QByteArray pdf, QString fileName, QString caption)
{
    auto* files = PluginRegistry::instance().get<FileSelectorPlugin>(plugin_names::fileSelector);
    if (!files)
        co_return handoffFailed(kNotAvailable);
    const QStringList filters{QStringLiteral("PDF (*.pdf)")};
    QCoro::Task<QString> asking = files->saveFile(caption, safePdfFileName(fileName), filters);
    const QString path = co_await std::move(asking);
    if (path.isEmpty())
        co_return PdfHandoff{PdfHandoff::Kind::cancelled, {}, {}};
    co_return writePdfFile(pdf, path);
}

QCoro::Task<PdfHandoff> sharePdfFile(QByteArray pdf, QString fileName, QString subject)
{
    auto* share = PluginRegistry::instance().get<SharePlugin>(plugin_names::share);
    if (!share)
        co_return handoffFailed(kNotAvailable);
    const QString folder = outboxFolder();
    if (folder.isEmpty())
        co_return handoffFailed(QStringLiteral("the outbox folder could not be made"));
    PdfHandoff written = writePdfFile(pdf, folder + QLatin1Char('/') + safePdfFileName(fileName));
    if (!written.written())
        co_return written;
    const QStringList shared{written.path};
    QCoro::Task<PlatformStatus> sharing = share->shareFiles(shared, QString(), subject);
    const PlatformStatus status = co_await std::move(sharing);
    if (!status.ok())
        co_return handoffFailed(status.error);
    co_return written;
}

QCoro::Task<PdfHandoff> saveOrSharePdf(QByteArray pdf, QString fileName, QString caption)
{
    if (PluginRegistry::instance().has(QLatin1String(plugin_names::fileSelector))) {
        QCoro::Task<PdfHandoff> saving = savePdfAs(std::move(pdf), std::move(fileName), std::move(caption));
        co_return co_await saving;
    }
    QCoro::Task<PdfHandoff> sharing = sharePdfFile(std::move(pdf), fileName, fileName);
    co_return co_await sharing;
}

} // namespace tv
