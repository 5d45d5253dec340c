/*
 * Takes a party list's reports from the chooser sheet to the printed PDF. openReportChooser()
 * awaits the sheet, then starts the basic list, a detailed report on the tab's filtered list, or a
 * picker sheet whose result feeds the same detailed report. Both report coroutines show a progress
 * dialog while the data or pages are prepared, remove it before printing and catch exceptions
 * themselves, as they run detached. Widgets are held through QPointer because they can vanish at a
 * co_await; the scope is a plain reference and must outlive the chooser and the detailed runs.
 */
#include "party_report_actions.h"
#include "l10n/translate.h"

#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/services/report_print_dialog.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/snack_bar.h"
#include "features/business/state/business_notifier.h"
#include "features/parties/services/party_list_pdf.h"
#include "features/parties/services/party_statement_assembly.h"
#include "features/parties/state/party_list_notifiers.h"
#include "features/reports/services/party_statement_report.h"
#include "l10n/currency_notifier.h"
#include "party_pdf_settings_sheet.h"
#include "party_selection_sheet.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>

#include <exception>
#include <stdexcept>

namespace tv::party_reports {

namespace {

// Takes its arguments by value: the run is detached, so it needs copies that outlive the function
// that started it.
QCoro::Task<> basicSummary(QPointer<QWidget> context, QString business, QString currency, QList<UnifiedPartyItem> parties, QString title)
{
    QLabel* line = nullptr;
    const QString head = translate(QStringLiteral("Generating %1")).arg(title);
    QPointer<AppDialog> progress = openReportProgress(context, head + QStringLiteral("..."), "partyReportProgress", &line);
    QPointer<QLabel> label(line);
    // Rows are laid out on a worker; their count comes back through the label's own thread.
    PartyPdfGenerator::Progress onProgress = [label, head](int done, int total) {
        QMetaObject::invokeMethod(
            label.data(),
            [label, head, done, total] {
                // Checked again here, since the dialog can close between the posting and the
                // running of this call. With 50 of 200 rows done the text ends in 25%; a total of
                // 0 shows 100% instead of dividing by zero.
                if (label)
                    label->setText(head + QStringLiteral("... %1%").arg(total ? done * 100 / total : 100));
            },
            Qt::QueuedConnection);
    };
    // Stays empty when rendering throws, and the check below then ends the run before printing.
    QByteArray pdf;
    try {
        // The title is passed without a move because the print job's name needs it again below.
        QCoro::Task<QByteArray> rendering = PartyPdfGenerator::render(std::move(business), std::move(currency), std::move(parties), title,
                                                                      std::move(onProgress));
        pdf = co_await std::move(rendering);
    } catch (const std::exception& e) {
        notice(QStringLiteral("Party list PDF error: "), QString::fromUtf8(e.what()));
    }
    // Removed before the print dialog opens, so the two are not stacked.
    if (progress)
        progress->deleteLater();
    if (pdf.isEmpty())
        co_return;
    try {
        co_await printPdfWithDialog(std::move(pdf), PartyPdfGenerator::jobName(title));
    } catch (const std::exception& e) {
        notice(QStringLiteral("Party list PDF error: "), QString::fromUtf8(e.what()));
        if (context)
            SnackBar::show(context, translate(QStringLiteral("Failed to generate report: ")) + QString::fromUtf8(e.what()), SnackKind::error);
    }
}

} // namespace

QString businessName()
{
    const std::optional<Business> active = businessProvider().state().activeBusiness();
    return active ? active->name : QStringLiteral("Talvoro");
}

// The name, currency symbol and filtered list are read here and handed over as copies, so a later
// change of tab, search or currency does not alter a report already started.
void startBasicSummary(QWidget* context, ProviderScope& scope, const QString& tabName, const QString& title)
{
    if (!context)
        return;
    startDetached(basicSummary(context, businessName(), currencyProvider().state().symbol(), filteredPartiesProvider(scope, tabName).state(),
                               title));
}

QCoro::Task<> runDetailedReport(QWidget* context, ProviderScope& scope, QList<UnifiedPartyItem> parties, std::optional<ReportDateRange> range)
{
    QPointer<QWidget> guard(context);
    if (!guard)
        co_return;
    QPointer<AppDialog> progress = openReportProgress(context, translate(QStringLiteral("Generating report...")), "partyReportProgress");
    // Holds a failure from any step in the try block, so the clean-up and the message below are
    // written once.
    std::exception_ptr failure;
    try {
        // One instant serves both the feed reader and the period, so the two cannot disagree if
        // the run crosses midnight.
        const QDateTime now = Clock::instance().now().toLocalTime();
        AppContext& appContext = scope.context();
        QCoro::Task<QString> asking = appContext.service<BusinessService>().getActiveBusinessId();
        const QString business = co_await asking;
        // Each party's rows come from its feed of the books, on the worker, the book's parties read
        // once for all of them.
        std::function<QList<PartyStatementParty>(SqliteConnection&)> read = [parties, business, now](SqliteConnection& c) {
            // Runs on the worker with the worker's connection. The parties, business id and time
            // were captured by value, so this code does not reach into the coroutine's frame.
            party_feed::Reader feeds(c, business, now);
            return party_statement_assembly::assemble(parties, [&feeds](PartyKind kind, const QString& id) { return feeds.read(kind, id); });
        };
        QCoro::Task<QueryOutcome<QList<PartyStatementParty>>> reading = worker_read::onWorker<QList<PartyStatementParty>>(
            appContext, QStringLiteral("Party statement"), QStringLiteral("The statements could not be read"), std::move(read));
        QueryOutcome<QList<PartyStatementParty>> statements = co_await reading;
        // A failed read comes back as an outcome, not an exception; throwing it here sends it down
        // the same path as the other failures. The value is taken out only after this check.
        if (!statements.ok())
            throw std::runtime_error(statements.error.toStdString());
        QList<PartyStatementParty> input = std::move(*statements.value);
        // The range is empty when no date was set; from here on the report needs a definite
        // period.
        const ReportDateRange period = party_statement_assembly::rangeOrAll(range, now);
        if (progress)
            progress->deleteLater();
        QCoro::Task<> printing = generateComprehensivePartyPdf(businessName(), currencyProvider().state().symbol(), std::move(input), period);
        co_await std::move(printing);
    } catch (...) {
        failure = std::current_exception();
    }
    // Covers failures raised before the dialog was removed above. If it was already scheduled for
    // deletion, a second deleteLater() has no effect.
    if (progress)
        progress->deleteLater();
    if (!failure)
        co_return;
    const QString error = reportErrorText(failure);
    // The notice is written in either case; the snack bar needs a page that still exists and is
    // visible.
    notice(kErrorPrefix, error);
    if (guard && guard->isVisible())
        SnackBar::show(guard, translate(kErrorPrefix) + error, SnackKind::error);
}

QCoro::Task<> openReportChooser(QWidget* context, ProviderScope& scope, QString tabName, QString basicTitle)
{
    QPointer<QWidget> guard(context);
    if (!guard)
        co_return;
    QPointer<PartyPdfSettingsSheet> sheet = new PartyPdfSettingsSheet(context->window());
    auto closed = qCoro(sheet.data(), &QDialog::finished);
    sheet->open();
    co_await std::move(closed);
    // The window may have taken the sheet with it, and then there is no choice to read.
    if (!sheet)
        co_return;
    // Choice and range are copied out before the sheet is scheduled for deletion, as the branches
    // below no longer touch it.
    const PartyPdfSettingsSheet::Choice choice = sheet->choice();
    const std::optional<ReportDateRange> range = sheet->range();
    sheet->deleteLater();
    if (!guard)
        co_return;
    switch (choice) {
    case PartyPdfSettingsSheet::Choice::none:
        break;
    case PartyPdfSettingsSheet::Choice::basicSummary:
        startBasicSummary(guard, scope, tabName, basicTitle);
        break;
    case PartyPdfSettingsSheet::Choice::detailedAll:
        // The list is read now, after the sheet has closed, so it reflects the filter at this
        // moment.
        startDetached(runDetailedReport(guard, scope, filteredPartiesProvider(scope, tabName).state(), range));
        break;
    case PartyPdfSettingsSheet::Choice::detailedSelected: {
        // The picker is not awaited, so the chooser completes as soon as it is open. Its callback
        // checks the page again, because much can happen before the user presses generate.
        auto* picker = new PartySelectionSheet(
            scope, tabName,
            [guard, &scope, range](QList<UnifiedPartyItem> chosen) {
                if (guard)
                    startDetached(runDetailedReport(guard, scope, std::move(chosen), range));
            },
            guard->window());
        // Deletion has to be deferred: generateNow() still calls its callback after accept() has
        // emitted finished.
        QObject::connect(picker, &QDialog::finished, picker, &QObject::deleteLater);
        picker->open();
        break;
    }
    }
}

} // namespace tv::party_reports
