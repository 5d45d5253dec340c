/*
 * Carries a report from the user's choice to the preview or the printer. The action sheet starts
 * generateAndHandlePdf, which builds the document under a progress dialog and delivers it through
 * printPdf; generateAndPrintPdf does the same without passing a context, which leads to the system
 * dialog. Widgets are held in QPointers, since a co_await may outlive them. Errors travel as
 * exceptions up to these two generate functions, which turn them into a notice and, if possible, a
 * snack bar.
 */
#include "report_delivery.h"

#include "app_dialog.h"
#include "pdf_preview_dialog.h"
#include "report_action_sheet.h"
#include "snack_bar.h"
#include "spinner.h"

#include "core/documents/report_background.h"
#include "core/documents/report_painter.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/services/document_printer.h"
#include "core/services/report_print_dialog.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "core/utils/ui_text.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

namespace tv {

namespace {

// A widget that still exists but is hidden counts as gone, just like a deleted or null one.
bool isMounted(const QPointer<QWidget>& context)
{
    return context && context->isVisible();
}

QCoro::Task<QByteArray> renderPdf(ReportDocument doc)
{
    // The document is moved into the closure, so the background work owns what it paints and
    // shares nothing with the caller.
    auto paint = [doc = std::move(doc)] { return ReportPainter::toPdf(doc); };
    QByteArray pdf = co_await runInBackground(std::move(paint));
    co_return pdf;
}

// One notice line, and the reason on the context while it is shown.
void reportFailure(const QPointer<QWidget>& context, std::exception_ptr failure)
{
    // The notice is written even when the screen has gone; only the snack bar needs a visible
    // context.
    const QString error = reportErrorText(failure);
    notice(kReportErrorNotice, error);
    if (isMounted(context))
        SnackBar::show(context, uiText(kReportFailurePrefix) + error, SnackKind::error);
}

} // namespace

AppDialog* openReportProgress(QWidget* context, const QString& text, const char* objectName, QLabel** label)
{
    // The context must not be null here, as its window becomes the parent. That window may delete
    // the dialog at any time, so callers keep the result in a QPointer.
    auto* dialog = new AppDialog(QString(), context->window());
    dialog->setObjectName(QLatin1String(objectName));
    dialog->setDismissible(false);
    dialog->setFixedCardWidth(360);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(new Spinner(28, dialog->panel()));
    auto* line = new QLabel(text, dialog->panel());
    line->setObjectName(QLatin1String(objectName) + QStringLiteral("Text"));
    line->setWordWrap(true);
    row->addWidget(line, 1);
    dialog->contentLayout()->addLayout(row);
    dialog->open();
    if (label)
        *label = line;
    return dialog;
}

QString reportErrorText(std::exception_ptr error)
{
    // An exception_ptr can only be inspected by throwing it again, and it must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return uiText(QStringLiteral("unknown error"));
    }
}

QCoro::Task<> showReportActionOptionsSheet(QWidget* context, ReportBuildOperation build, QString fileName, QString title)
{
    QPointer<QWidget> guard(context);
    QPointer<ReportActionSheet> sheet = new ReportActionSheet(title, context ? context->window() : nullptr);
    // The wait on finished is prepared before the sheet opens, so that its closing is caught
    // however soon it comes.
    auto closed = qCoro(sheet.data(), &QDialog::finished);
    sheet->open();
    co_await closed;
    // A sheet deleted along with its window counts as no choice made.
    const auto choice = sheet ? sheet->choice() : ReportActionSheet::Choice::none;
    if (sheet)
        sheet->deleteLater();
    if (choice == ReportActionSheet::Choice::none || !guard)
        co_return;
    // Runs detached, so this task ends with the sheet instead of waiting for the build. Nobody
    // awaits the result, which is why generateAndHandlePdf reports its failures itself.
    startDetached(generateAndHandlePdf(guard, std::move(build), std::move(fileName),
                                       choice == ReportActionSheet::Choice::print, std::move(title)));
}

QCoro::Task<> generateAndHandlePdf(QWidget* context, ReportBuildOperation build, QString fileName, bool print, QString title)
{
    QPointer<QWidget> guard(context);
    if (!isMounted(guard))
        co_return;
    // Owned by the window, not the screen: closing the screen mid-build leaves the dialog to be
    // closed here once the build is over, and nothing is delivered.
    QPointer<AppDialog> progress = openReportProgress(context, uiText(QStringLiteral("Generating %1...")).arg(title));
    // The exception is kept until after the try block, so the progress dialog is dismissed before
    // the message appears, whichever step failed.
    std::exception_ptr failure;
    try {
        ReportDocument doc = co_await build();
        // Dismissed before the delivery starts, so it does not stay over the preview. The deletion
        // happens back in the event loop, so the pointer may still be set at the second call
        // below; calling deleteLater() twice is harmless.
        if (progress)
            progress->deleteLater();
        if (isMounted(guard)) {
            if (print)
                co_await printPdf(std::move(doc), fileName, guard, title);
            else
                co_await downloadPdf(std::move(doc), fileName, guard, title);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (progress)
        progress->deleteLater();
    if (failure)
        reportFailure(guard, failure);
}

QCoro::Task<> generateAndPrintPdf(QWidget* context, ReportBuildOperation build, QString fileName, QString title)
{
    QPointer<QWidget> guard(context);
    // Owned by the window: a screen closed mid-build leaves it to be closed here.
    QPointer<AppDialog> progress;
    // A hidden or missing context costs only the progress dialog here: the build and the printing
    // still go ahead, unlike in generateAndHandlePdf.
    if (isMounted(guard))
        progress = openReportProgress(context, uiText(QStringLiteral("Generating %1...")).arg(title));
    std::exception_ptr failure;
    try {
        ReportDocument doc = co_await build();
        if (progress)
            progress->deleteLater();
        // No context is passed on, so the system dialog is used even while the screen is visible.
        co_await printOrDownloadPdf(std::move(doc), fileName);
    } catch (...) {
        failure = std::current_exception();
    }
    if (progress)
        progress->deleteLater();
    if (failure)
        reportFailure(guard, failure);
}

QCoro::Task<> printPdf(ReportDocument doc, QString fileName, QWidget* context, QString title)
{
    QPointer<QWidget> guard(context);
    QByteArray pdf = co_await renderPdf(std::move(doc));
    // Checked after the painting, not before: a screen closed in the meantime turns the preview
    // into the system print dialog.
    if (isMounted(guard))
        co_await showPdfDocumentPreview(guard, std::move(pdf), fileName, title);
    else
        co_await printPdfWithDialog(std::move(pdf), fileName);
}

QCoro::Task<> downloadPdf(ReportDocument doc, QString fileName, QWidget* context, QString title)
{
    // Saving happens from the preview, as for printing; the bytes are made first either way, so
    // a painting failure reaches the caller before anything opens.
    co_await printPdf(std::move(doc), std::move(fileName), context, std::move(title));
}

QCoro::Task<> printOrDownloadPdf(ReportDocument doc, QString fileName)
{
    co_await printPdf(std::move(doc), std::move(fileName));
}

} // namespace tv
