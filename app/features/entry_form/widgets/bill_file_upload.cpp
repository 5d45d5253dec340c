/*
 * Picks a bill file and uploads it, as two coroutines the caller runs in turn: the path from pick
 * goes into upload. upload checks type and size first, then sends the file and turns the outcome
 * into one message on the host's window. Failures come back as an empty optional, not as
 * exceptions from the storage.
 */
#include "bill_file_upload.h"

#include "core/platform/file_selector_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/services/attachment_storage.h"
#include "core/utils/error_hooks.h"
#include "l10n/translate.h"

#include <QtCore/QFileInfo>

namespace tv {

namespace {

const QStringList kTypes{"pdf", "jpg", "jpeg", "png", "webp"};
const QStringList kFilters{QStringLiteral("PDF or photo (*.pdf *.jpg *.jpeg *.png *.webp)")};

} // namespace

QCoro::Task<QString> BillFile::pick()
{
    auto* picker = PluginRegistry::instance().get<FileSelectorPlugin>(QLatin1String(plugin_names::fileSelector));
    // Without a file selector plugin the result is the same empty path as for a cancelled dialog.
    if (!picker)
        co_return QString();
    const QString title = translate(QStringLiteral("PDF/Photos"));
    const QString path = co_await picker->openFile(title, kFilters);
    co_return path;
}

QCoro::Task<std::optional<BillFile>> BillFile::upload(QPointer<QWidget> host, QString path, std::function<void(bool)> uploading,
                                                      SnackKind uploadedKind)
{
    const QFileInfo file(path);
    // The suffix is lowered first, so "Bill.PDF" passes. Another type returns without a message.
    if (!kTypes.contains(file.suffix().toLower()))
        co_return std::nullopt;
    // The limit is in bytes, 2 × 1024 × 1024; a PDF of exactly that size still passes, and photos
    // are not measured here.
    if (file.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0 && file.size() > kPdfLimit) {
        if (host)
            SnackBar::show(host->window(), translate(kPdfTooLarge), SnackKind::error);
        co_return std::nullopt;
    }
    // Comes after the checks, so a refused file never switches the uploading state on.
    uploading(true);
    std::optional<BillFile> done;
    QString failure;
    try {
        QCoro::Task<AttachmentStorage::Upload> sending = AttachmentStorage::uploadAttachment(path);
        const AttachmentStorage::Upload sent = co_await std::move(sending);
        // A missing or an empty address both count as failure; the storage's own error text is
        // preferred to the general one.
        if (sent.url && !sent.url->isEmpty())
            done = BillFile{*sent.url, file.fileName()};
        else
            failure = translate(sent.error.isEmpty() ? kUploadFailed : sent.error);
    } catch (...) {
        failure = translate(QStringLiteral("Error uploading file: ")) + error_hooks::currentExceptionText();
    }
    // The host may have closed during the await. Then uploading(false) is not called, nothing is
    // shown, and the result is none even if the file was stored.
    if (!host)
        co_return std::nullopt;
    uploading(false);
    if (!done)
        SnackBar::show(host->window(), failure, SnackKind::error);
    // The storage could not be reached: the file stays in the entry on this PC and goes up before the entry is sent.
    else if (done->keptHere())
        SnackBar::show(host->window(), translate(kKeptHere), SnackKind::warning);
    else
        SnackBar::show(host->window(), translate(kUploaded), uploadedKind);
    co_return done;
}

} // namespace tv
