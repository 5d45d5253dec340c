/*
 * Shows the tax figures of a date range above a paged list of its bills, and sends both out as
 * paper or CSV. m_report holds the range and the state of its read; its changes arrive in
 * reportChanged(), which gives the list its row count and then has refresh() write the texts. The
 * list, the paper and the CSV read bills through the same m_reader, the list in stretches and the
 * other two whole. Both exports work on copies taken at the click, since the screen can change or
 * close while they wait.
 */
#include "tax_report_screen.h"

#include "core/app_context.h"
#include "core/services/shared_file.h"
#include "core/utils/amount_text.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/file_names.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/snack_bar.h"
#include "features/reports/screens/tax_report_bar_chart.h"
#include "features/reports/screens/tax_report_csv.h"
#include "features/reports/screens/tax_report_palette.h"
#include "features/reports/services/tax_report_document.h"
#include "l10n/currency_notifier.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <stdexcept>

namespace tv {

namespace {

// Put before the error of a failed read of the bills as well as of a failed share.
const QString kTaxExportFailed = QStringLiteral("Could not export the CSV: ");

// The report and every one of its bills on paper; a failed read of the bills fails the build,
// which the delivery then reports.
QCoro::Task<ReportDocument> taxReportWithBills(TaxReportInvoiceList::Reader reader, ReportDateRange range, TaxReport report, QString name,
                                               QString symbol)
{
    // From offset 0 with a count of -1: all bills of the range in one read, where the list asks
    // for stretches.
    QCoro::Task<QueryOutcome<QList<TaxInvoiceEntry>>> reading = reader(range, 0, -1);
    QueryOutcome<QList<TaxInvoiceEntry>> bills = co_await std::move(reading);
    if (!bills.ok())
        throw std::runtime_error(bills.error.toStdString());
    QCoro::Task<ReportDocument> building = buildTaxReportPdfDoc(std::move(name), std::move(symbol), std::move(range), std::move(report),
                                                                std::move(*bills.value));
    co_return co_await std::move(building);
}

// The year so far; today counts whole, so a sale made while the screen is open shows too.
ReportDateRange taxOpeningRange()
{
    // The local date decides the year. In the first hours of a new year the range is a single day,
    // 1 January to 1 January, even where UTC is still in the old year.
    const QDate today = Clock::instance().now().toLocalTime().date();
    return wholeDaysRange(QDate(today.year(), 1, 1), today);
}

QLabel* taxHeading(const QString& text, QWidget* parent, const char* name = nullptr)
{
    return reportText(text, 16, 700, parent, name);
}

// The table's three columns (3 : 2 : 3), the count centred and the tax at the trailing edge.
QHBoxLayout* taxMonthRow(QLabel* month, QLabel* count, QLabel* tax)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    count->setAlignment(Qt::AlignCenter);
    tax->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    tax->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(month, 3);
    row->addWidget(count, 2);
    row->addWidget(tax, 3);
    return row;
}

} // namespace

TaxReportScreen::TaxReportScreen(QWidget* parent, TaxReportInvoiceList::Reader reader)
    : QWidget(parent), m_scope(AppContext::current().scope()), m_reader(std::move(reader)),
      m_report(this, m_scope, &taxReportProvider, taxOpeningRange(), [this] { reportChanged(); })
{
    setObjectName("taxReportScreen");
    // Used when the caller passes no reader. It holds the context by reference, and copies of it
    // go to the list and into the paper's build, so the context must outlive them all.
    if (!m_reader)
        m_reader = [&context = m_scope.context()](ReportDateRange range, qint64 offset, int count) {
            return readTaxInvoices(context, std::move(range), offset, count);
        };

    m_content = new QWidget;
    m_content->setObjectName("taxReportContent");
    m_content->setAttribute(Qt::WA_StyledBackground);
    auto* page = new QVBoxLayout(m_content);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    QHBoxLayout* actions = nullptr;
    QWidget* bar = reportScreenBar(QStringLiteral("Tax Report"), QStringLiteral("GST / Sales Tax Summary"), "taxReportBar", m_content, &actions);
    QToolButton* calendar = appBarTool(IconKind::calendar, QStringLiteral("Select Date Range"), "taxReportPickRange", bar);
    connect(calendar, &QToolButton::clicked, this, [this] { startDetached(pickDateRange()); });
    actions->addWidget(calendar);
    m_csv = appBarTool(IconKind::download, QStringLiteral("Export FBR CSV"), "taxReportCsv", bar);
    connect(m_csv, &QToolButton::clicked, this, [this] { startDetached(exportFbrCsv()); });
    actions->addWidget(m_csv);
    m_pdf = appBarTool(IconKind::pdf, QStringLiteral("Print/Share PDF"), "taxReportPdf", bar);
    connect(m_pdf, &QToolButton::clicked, this, [this] { startDetached(printTaxReport()); });
    actions->addWidget(m_pdf);
    page->addWidget(bar);

    // One scrolling list: the figures ride above the bills' cards.
    m_list = new TaxReportInvoiceList(m_reader, m_content);
    m_list->setHeader(buildHeader());
    // A failed stretch is only announced in passing, as the figures above come from another read
    // and still stand. A failure of the report itself goes to m_error in the header.
    connect(m_list, &TaxReportInvoiceList::readFailed, this, [this](const QString& why) { SnackBar::show(this, why, SnackKind::error); });
    page->addWidget(m_list, 1);

    // Comes last because the three hooks use what was built above: restyle() needs m_content and
    // m_chart, refresh() the header's labels and the list. Following m_report leads to
    // reportChanged(), which touches the same widgets.
    frameReportScreen(this, m_content, m_scope,
                      {.restyle = [this] { restyle(); }, .refresh = [this] { refresh(); }, .follow = [this] { m_report.follow(); }});
}

QString TaxReportScreen::pdfFileName(const QString& businessName)
{
    return safeFileNamePart(businessName) + QStringLiteral("_TaxReport.pdf");
}

QString TaxReportScreen::csvFileName(const QString& businessName)
{
    return safeFileNamePart(businessName) + QStringLiteral("_FBR_TaxReport.csv");
}

QFrame* TaxReportScreen::card(const char* name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    // restyle() picks the cards by this property, so frames with different object names share one
    // look.
    frame->setProperty("taxCard", true);
    frame->setAttribute(Qt::WA_StyledBackground);
    return frame;
}

QLabel* TaxReportScreen::addSummaryCard(QGridLayout* grid, int row, int column, const char* label, const char* name, QWidget* parent)
{
    QFrame* box = card(name, parent);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(14, 12, 14, 12);
    lines->setSpacing(4);
    QLabel* caption = reportText(QLatin1String(label), 12, 600, box);
    caption->setProperty("taxMuted", true);
    lines->addWidget(caption);
    // The value label is named after its card: "taxReportGross" gives "taxReportGrossValue". The
    // joined name is a temporary that ends with this statement, so its pointer may not be kept
    // beyond the call. Until refresh() first writes a figure the label shows the pending text.
    QLabel* value = reportText(kReportPendingText, 20, 800, box, (QByteArray(name) + "Value").constData());
    value->setLayoutDirection(Qt::LeftToRight);
    value->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    lines->addWidget(value);
    grid->addWidget(box, row, column);
    return value;
}

// Creates the labels, the chart and the row layout that refresh(), showMonths() and restyle()
// write to without a null check, so it must run before any of them. The widget is returned without
// a parent, for the caller to hand to the list.
QWidget* TaxReportScreen::buildHeader()
{
    auto* header = new QWidget;
    header->setObjectName("taxReportHeader");
    auto* outer = new QHBoxLayout(header);
    // The cards of the list stand 12 from the sides; the figures line up with them.
    outer->setContentsMargins(12, 14, 12, 4);
    auto* columnBox = new QWidget(header);
    columnBox->setMaximumWidth(tax_palette::kContentWidth);
    outer->addWidget(columnBox);
    auto* column = new QVBoxLayout(columnBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_error = reportText(QString(), 14, 500, columnBox, "taxReportError");
    m_error->setWordWrap(true);
    setReportTextColour(m_error, QColor(0xEF, 0x44, 0x44), 14, 500);
    m_error->hide();
    column->addWidget(m_error);

    auto* banner = new QFrame(columnBox);
    banner->setObjectName("taxReportRangeBanner");
    banner->setAttribute(Qt::WA_StyledBackground);
    auto* bannerRow = new QHBoxLayout(banner);
    bannerRow->setContentsMargins(14, 10, 14, 10);
    bannerRow->setSpacing(10);
    auto* icon = new QLabel(banner);
    icon->setPixmap(makeIcon(IconKind::calendar, tax_palette::kAccent, 20).pixmap(20, 20));
    bannerRow->addWidget(icon);
    m_banner = reportText(QString(), 14, 600, banner, "taxReportRangeText");
    // The range keeps its start on the left and its end on the right in a right-to-left layout
    // too.
    m_banner->setLayoutDirection(Qt::LeftToRight);
    bannerRow->addWidget(m_banner, 1);
    column->addWidget(banner);

    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    m_taxCollected = addSummaryCard(grid, 0, 0, "Tax Collected", "taxReportTaxCollected", columnBox);
    m_preTax = addSummaryCard(grid, 0, 1, "Pre-Tax Sales", "taxReportPreTax", columnBox);
    m_gross = addSummaryCard(grid, 1, 0, "Gross Sales", "taxReportGross", columnBox);
    m_invoices = addSummaryCard(grid, 1, 1, "Invoices", "taxReportInvoices", columnBox);
    setReportTextColour(m_taxCollected, tax_palette::kTax, 20, 800);
    setReportTextColour(m_preTax, tax_palette::kAccent, 20, 800);
    setReportTextColour(m_gross, tax_palette::kGross, 20, 800);
    column->addLayout(grid);

    m_chartSection = new QWidget(columnBox);
    auto* chartColumn = new QVBoxLayout(m_chartSection);
    chartColumn->setContentsMargins(0, 0, 0, 0);
    chartColumn->setSpacing(8);
    chartColumn->addWidget(taxHeading(QStringLiteral("Monthly Tax Collection"), m_chartSection, "taxReportChartHeading"));
    QFrame* chartCard = card("taxReportChartCard", m_chartSection);
    auto* chartInside = new QVBoxLayout(chartCard);
    chartInside->setContentsMargins(14, 14, 14, 10);
    m_chart = new TaxReportBarChart(chartCard);
    chartInside->addWidget(m_chart);
    chartColumn->addWidget(chartCard);
    // Hidden until showMonths() gets a report with at least one month, so no empty chart card
    // shows before that.
    m_chartSection->hide();
    column->addWidget(m_chartSection);

    column->addWidget(taxHeading(QStringLiteral("Month-wise Breakdown"), columnBox, "taxReportMonthsHeading"));
    QFrame* table = card("taxReportMonthTable", columnBox);
    auto* tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(14, 10, 14, 10);
    tableColumn->setSpacing(8);
    auto heading = [table](const char* text) {
        QLabel* label = reportText(QLatin1String(text), 12, 700, table);
        label->setProperty("taxMuted", true);
        return label;
    };
    // The heading goes through the same helper as the month rows, so the 3 : 2 : 3 columns of both
    // line up.
    tableColumn->addLayout(taxMonthRow(heading("Month"), heading("Invoices"), heading("Tax")));
    // The month rows have a layout of their own, so showMonths() can empty it without touching the
    // heading above or the "No data" text below.
    m_monthRows = new QVBoxLayout;
    m_monthRows->setSpacing(8);
    tableColumn->addLayout(m_monthRows);
    m_noMonths = reportText(QStringLiteral("No data"), 14, 500, table, "taxReportNoMonths");
    m_noMonths->setProperty("taxMuted", true);
    m_noMonths->setAlignment(Qt::AlignCenter);
    tableColumn->addWidget(m_noMonths);
    column->addWidget(table);

    auto* details = new QHBoxLayout;
    details->addWidget(taxHeading(QStringLiteral("Invoice-Level Details"), columnBox, "taxReportDetailsHeading"), 1);
    m_entryCount = reportText(QString(), 13, 600, columnBox, "taxReportEntryCount");
    m_entryCount->setProperty("taxMuted", true);
    details->addWidget(m_entryCount);
    column->addLayout(details);

    m_noInvoices = reportText(QStringLiteral("No invoices in this period"), 14, 500, columnBox, "taxReportNoInvoices");
    m_noInvoices->setProperty("taxMuted", true);
    m_noInvoices->setAlignment(Qt::AlignCenter);
    m_noInvoices->setContentsMargins(0, 16, 0, 16);
    m_noInvoices->hide();
    column->addWidget(m_noInvoices);
    return header;
}

// Separate from refresh() because only a change of the report may hand the list a new range and
// count. refresh() can then run for other reasons, such as a new currency symbol, without calling
// setReport() and starting the bills over.
void TaxReportScreen::reportChanged()
{
    // Without a value the list gets 0 rows, which clears bills of an earlier range. With a loaded
    // value it gets the report's count, so 240 invoices make 240 rows. A value held in any other
    // state leaves the list as it is.
    const QueryState<TaxReport> state = m_report.state();
    // The held bills stay in sight while a new answer is read; an answer reads them again.
    if (!state.value || state.loaded())
        m_list->setReport(m_report.range(), state.value ? state.value->invoiceCount : 0);
    refresh();
}

void TaxReportScreen::restyle()
{
    const tax_palette::Surfaces s = tax_palette::surfaces(KitTheme::isDark());
    // The places are filled by position: page, card, border, text, muted, then the banner's tint,
    // which is stronger on the dark look (0.25 against 0.10). A new colour must be added in the
    // same order in both the sheet and the arguments. As the rules hang on the content widget,
    // cards and month rows made later take them without another call.
    m_content->setStyleSheet(QStringLiteral("#taxReportContent { background: %1; }"
                                            "#taxReportContent QLabel { color: %4; }"
                                            "#taxReportContent QLabel[taxMuted=\"true\"] { color: %5; }"
                                            "QFrame[taxCard=\"true\"], QFrame#taxReportInvoiceCard { background: %2; border: 1px solid %3; border-radius: 14px; }"
                                            "QFrame#taxReportRangeBanner { background: %6; border-radius: 12px; }"
                                            "#taxReportInvoiceList, #taxReportInvoiceList > QWidget { background: transparent; }")
                                 .arg(s.page.name(), s.card.name(), s.border.name(), s.text.name(), s.muted.name(),
                                      KitTheme::rgba(tax_palette::kAccent, KitTheme::isDark() ? 0.25 : 0.10)));
    // The chart paints itself with its own colours, which the style sheet does not reach, so they
    // are handed over on each change of look.
    m_chart->setColours(tax_palette::kTax, s.muted);
}

void TaxReportScreen::refresh()
{
    const QString symbol = currencyProvider(m_scope).state().symbol();
    m_list->setSymbol(symbol);
    m_banner->setText(reportRangeText(m_report.range()));
    const QueryState<TaxReport> state = m_report.state();
    // The error stands above the figures, not in their place: if a value is still held beside it,
    // the rest of this method goes on to show that value. Without an error the text is emptied as
    // well as hidden.
    m_error->setVisible(state.status == QueryState<TaxReport>::Status::error);
    m_error->setText(state.error.value_or(QString()));
    // Both exports need only a held report, so they stay open during a new read as long as the
    // last value is there. Their handlers test the value again before using it.
    m_csv->setEnabled(state.value.has_value());
    m_pdf->setEnabled(state.value.has_value());
    if (!state.value) {
        // Not read yet: pending figures, never zeros.
        for (QLabel* value : {m_taxCollected, m_preTax, m_gross, m_invoices, m_entryCount})
            value->setText(kReportPendingText);
        m_chartSection->hide();
        m_noInvoices->hide();
        // An empty report makes showMonths() drop the old rows, empty the chart and bring up
        // m_noMonths. That label then has to read as pending, since "No data" would claim an
        // answer that has not come.
        showMonths(TaxReport{}, symbol);
        m_noMonths->setText(kReportPendingText);
        return;
    }
    const TaxReport& report = *state.value;
    m_taxCollected->setText(amountGroupedText(symbol, report.totalTax));
    m_preTax->setText(amountGroupedText(symbol, report.preTaxSales));
    m_gross->setText(amountGroupedText(symbol, report.grossSales));
    m_invoices->setText(QString::number(report.invoiceCount));
    // "1 entries" too: the count is a figure, not a phrase.
    m_entryCount->setText(QString::number(report.invoiceCount) + QStringLiteral(" entries"));
    m_noInvoices->setVisible(report.invoiceCount == 0);
    // Puts the wording back, as the branch above may have left the pending text in this label.
    // Whether it shows is decided by showMonths().
    m_noMonths->setText(QStringLiteral("No data"));
    showMonths(report, symbol);
}

void TaxReportScreen::showMonths(const TaxReport& report, const QString& symbol)
{
    // takeAt(0) gives null once the layout is empty, which ends the loop. A layout item does not
    // own its widget, so both are deleted, and the widget first because it is reached through the
    // item. Without this each refresh would add the months again below the old ones.
    while (QLayoutItem* item = m_monthRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The rows need the table frame as their parent; it is reached through m_noMonths, which
    // therefore has to stay a direct child of that frame.
    QWidget* table = m_noMonths->parentWidget();
    m_noMonths->setVisible(report.months.isEmpty());
    m_chartSection->setVisible(!report.months.isEmpty());
    // Bars and rows are filled in one pass, so they keep the same months in the same order. A
    // month with zero tax still has its row and its label under the chart, only no bar.
    QList<TaxReportBarChart::Bar> bars;
    for (const TaxMonthEntry& month : report.months) {
        bars.append({month.label, month.tax});
        auto* line = new QWidget(table);
        line->setObjectName("taxReportMonthRow");
        QLabel* tax = reportText(amountGroupedText(symbol, month.tax), 14, 800, line, "taxReportMonthTax");
        setReportTextColour(tax, tax_palette::kTax, 14, 800);
        QHBoxLayout* row = taxMonthRow(reportText(month.label, 14, 500, line, "taxReportMonthLabel"),
                                       reportText(QString::number(month.invoiceCount), 14, 500, line, "taxReportMonthCount"), tax);
        // A layout set on a widget would otherwise take the style's margins, and the columns would
        // no longer stand under the heading row, which has none.
        row->setContentsMargins(0, 0, 0, 0);
        line->setLayout(row);
        m_monthRows->addWidget(line);
    }
    m_chart->setBars(bars);
}

QCoro::Task<> TaxReportScreen::pickDateRange()
{
    return m_report.pick();
}

QCoro::Task<> TaxReportScreen::printTaxReport()
{
    const QueryState<TaxReport> state = m_report.state();
    if (!state.value)
        co_return;
    const QString name = reportBusinessName(m_scope);
    // The build owns copies of the range, the figures, the name and the symbol, and holds nothing
    // of the screen. The paper therefore matches what was shown at the click, even if another
    // range is picked meanwhile. The bills are not read here but when the build runs. Unlike the
    // CSV, a report without invoices is let through.
    ReportBuildOperation build = [reader = m_reader, range = m_report.range(), report = *state.value, name,
                                  symbol = currencyProvider(m_scope).state().symbol()] {
        return taxReportWithBills(reader, range, report, name, symbol);
    };
    QCoro::Task<> sheet = showReportActionOptionsSheet(this, std::move(build), pdfFileName(name), QStringLiteral("Tax Report"));
    co_await std::move(sheet);
}

QCoro::Task<> TaxReportScreen::exportFbrCsv()
{
    const QueryState<TaxReport> state = m_report.state();
    if (!state.value)
        co_return;
    // The screen can be closed during either wait below, so from the first co_await on it is
    // reached only through this pointer, which turns null when the screen is destroyed. The report
    // and the name are copied beforehand for the same reason.
    QPointer<TaxReportScreen> self(this);
    const TaxReport report = *state.value;
    const QString name = reportBusinessName(m_scope);
    // Answers from the count already held and so spares the read of the bills.
    if (report.invoiceCount == 0) {
        SnackBar::show(this, QStringLiteral("No invoices to export"));
        co_return;
    }
    // The range is taken before the wait, so it belongs to the report copied above.
    QCoro::Task<QueryOutcome<QList<TaxInvoiceEntry>>> reading = m_reader(m_report.range(), 0, -1);
    const QueryOutcome<QList<TaxInvoiceEntry>> bills = co_await std::move(reading);
    // Nothing has been written or shared yet, so a closed screen simply ends the export here.
    if (!self)
        co_return;
    if (!bills.ok()) {
        SnackBar::show(self, kTaxExportFailed + bills.error, SnackKind::error);
        co_return;
    }
    // The count above came from the report's own read; this one can still come back empty, for
    // instance if the bills have changed since. A file with only a header and totals is not
    // shared.
    if (bills.value->isEmpty()) {
        SnackBar::show(self, QStringLiteral("No invoices to export"));
        co_return;
    }
    QCoro::Task<PlatformStatus> sharing = shareBytesAsFile(csvFileName(name), taxAuthorityCsv(report, *bills.value), name + QStringLiteral(" FBR Tax Report"));
    const PlatformStatus shared = co_await std::move(sharing);
    // Once begun, the share does not need the screen: if it is closed by now, only the message is
    // dropped. A share that went through is not announced.
    if (self && !shared.ok())
        SnackBar::show(self, kTaxExportFailed + shared.error, SnackKind::error);
}

} // namespace tv

#include "moc_tax_report_screen.cpp"
