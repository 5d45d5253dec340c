/*
 * Shows the sales bills of one period under a summary line and offers them as a PDF, beside a
 * button for the cashier report. Inputs choose the period; its summary notifier then drives
 * everything: each change redraws the header through refresh(), and a loaded answer also hands the
 * list a new count and a reader for its pages. Nothing is subscribed until the first setInputs(),
 * and subscribe() must run before feedList(), which reads the notifier without a null check. A
 * reset of the provider scope repeats the same sequence for the current inputs.
 */
#include "period_sales_records_section.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/report_delivery.h"
#include "features/cashiers/widgets/cashier_sales_report_sheet.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/services/bill_preview_extra.h"
#include "features/reports/screens/hub/period_sales_bill_list.h"
#include "features/reports/screens/hub/period_sales_bill_texts.h"
#include "features/reports/services/bill_book_report.h"
#include "features/reports/state/period_providers.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

namespace tv {

namespace {

const QString kPeriodSalesEmpty = QStringLiteral("No sales bills recorded for this period yet.");

QToolButton* periodSalesIconButton(IconKind icon, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(22, 22));
    button->setIcon(makeIcon(icon, KitTheme::colors().primary, 22));
    return button;
}

// The period's bill book, built when the user picks print or download: all its bills as they are
// then, up to that moment.
QCoro::Task<ReportDocument> buildPeriodBillBook(AppContext& context, PeriodSalesSources sources, ReportPeriod period, QDateTime start,
                                                QString businessName, QString symbol, QString title)
{
    // The sources are a by-value parameter, so the reading function lives in this coroutine's
    // frame until the bills have come. Offset 0 with count -1 asks for all of them, not just the
    // pages the list holds.
    QCoro::Task<QueryOutcome<QList<InvoiceModel>>> reading = sources.bills(period, 0, -1);
    QueryOutcome<QList<InvoiceModel>> bills = co_await std::move(reading);
    // A failed read leaves as an exception, which reaches whoever awaits the document; a report
    // without its bills is never built.
    if (!bills.ok())
        throw std::runtime_error(bills.error.toStdString());
    QHash<QString, QString> names;
    for (const CustomerModel& c : customersProvider(context.scope()).state().listOrEmpty())
        if (c.id)
            names.insert(*c.id, c.name);
    // The clock is read after the bills have arrived, so the range's end isn't earlier than the
    // read.
    const ReportDateRange range{std::move(start), Clock::instance().now()};
    QCoro::Task<ReportDocument> building =
        buildBillBookPdfDoc(std::move(businessName), std::move(symbol), std::move(names), std::move(*bills.value), range, std::move(title));
    co_return co_await std::move(building);
}

} // namespace

PeriodSalesSources PeriodSalesSources::providers(ProviderScope& scope)
{
    // The explicit return type matters: without it the lambda would deduce a plain value and try
    // to copy the notifier. Both functions hold references, so the scope and its context must
    // outlive every copy of the sources.
    return {[&scope](ReportPeriod period) -> ReportQueryNotifier<PeriodBillsSummary>& { return periodBillsSummaryProvider(scope, period); },
            [&context = scope.context()](ReportPeriod period, qint64 offset, int count) { return readPeriodBills(context, period, offset, count); }};
}

PeriodSalesRecordsSection::PeriodSalesRecordsSection(QWidget* parent)
    : QWidget(parent), m_scope(AppContext::current().scope()), m_sources(PeriodSalesSources::providers(m_scope))
{
    setObjectName(QStringLiteral("periodSalesRecords"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("periodSalesDivider"));
    divider->setFixedHeight(1);
    column->addWidget(divider);

    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("periodSalesTitle"));
    m_title->setWordWrap(true);
    m_summaryLine = new QLabel(this);
    m_summaryLine->setObjectName(QStringLiteral("periodSalesSummary"));
    m_summaryLine->setWordWrap(true);
    heading->addWidget(m_title);
    heading->addWidget(m_summaryLine);
    header->addLayout(heading, 1);
    m_cashier = periodSalesIconButton(IconKind::pointOfSale, "periodSalesCashierReport", this);
    m_cashier->setToolTip(QStringLiteral("Cashier Report"));
    header->addWidget(m_cashier, 0, Qt::AlignVCenter);
    m_pdf = periodSalesIconButton(IconKind::pdf, "periodSalesPdf", this);
    // Stays hidden until refresh() knows of at least one bill; the cashier button doesn't depend
    // on the period's bills and is always offered.
    m_pdf->hide();
    header->addWidget(m_pdf, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_failure = new QLabel(this);
    m_failure->setObjectName(QStringLiteral("periodSalesFailure"));
    m_failure->setWordWrap(true);
    m_failure->hide();
    column->addWidget(m_failure);

    m_list = new PeriodSalesBillList(this);
    m_list->setCustomerName([this](const QString& id) { return customerName(id); });
    m_list->hide();
    column->addWidget(m_list);

    m_empty = new QFrame(this);
    m_empty->setObjectName(QStringLiteral("periodSalesEmpty"));
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(16, 22, 16, 22);
    auto* emptyText = new QLabel(kPeriodSalesEmpty, m_empty);
    emptyText->setObjectName(QStringLiteral("periodSalesEmptyText"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    emptyColumn->addWidget(emptyText);
    m_empty->hide();
    column->addWidget(m_empty);

    connect(m_cashier, &QToolButton::clicked, this, &PeriodSalesRecordsSection::openCashierReport);
    connect(m_pdf, &QToolButton::clicked, this, &PeriodSalesRecordsSection::openBillBook);
    connect(m_list, &PeriodSalesBillList::billTapped, this, &PeriodSalesRecordsSection::openBill);
    connect(m_list, &PeriodSalesBillList::readFailed, this, [this](const QString& error) {
        // A failed page shares the label with a failed summary, so the next refresh() hides it
        // again unless the summary itself is in error.
        m_failure->setText(error);
        m_failure->show();
    });
    // A business switch or sign-out disposes the figures: they are asked for again.
    connect(&m_scope, &ProviderScope::wasReset, this, [this] {
        // Without inputs there is no period to subscribe to; the first setInputs() will do it.
        if (!m_hasInputs)
            return;
        subscribe();
        feedList(false);
        refresh();
    });

    // Icons are drawn in a fixed colour that the style sheet can't reach, so they are made anew
    // with each look. This also gives the PDF icon its error colour in place of the primary one it
    // was created with.
    const auto restyle = [this] {
        const ThemeColors& c = KitTheme::colors();
        setStyleSheet(QStringLiteral("#periodSalesDivider { background: %1; }"
                                     "#periodSalesTitle { font-size: 16px; font-weight: bold; color: %2; }"
                                     "#periodSalesSummary { font-size: 13px; color: %3; }"
                                     "#periodSalesFailure { font-size: 13px; color: %4; }"
                                     "#periodSalesEmpty { border: 1px solid %1; border-radius: 12px; background: %5; }"
                                     "#periodSalesEmptyText { font-size: 14px; color: %3; }")
                          .arg(c.fieldBorder.name(), c.bodyLarge.name(), c.bodyMedium.name(), c.error.name(), c.card.name()));
        m_cashier->setIcon(makeIcon(IconKind::pointOfSale, c.primary, 22));
        m_pdf->setIcon(makeIcon(IconKind::pdf, c.error, 22));
    };
    restyle();
    KitTheme::follow(this, restyle);
}

void PeriodSalesRecordsSection::setInputs(const ReportHubInputs& inputs)
{
    // Compared before m_inputs is overwritten, else no change would ever be seen. The first call
    // always counts as a change; a later one with only a new currency symbol updates the texts
    // without subscribing or feeding the list again.
    const bool periodChanged = !m_hasInputs || inputs.period != m_inputs.period;
    m_inputs = inputs;
    m_hasInputs = true;
    const QString title = period_sales::reportTitle(m_inputs.period);
    m_title->setText(title + QStringLiteral(" — All Records"));
    m_pdf->setToolTip(QStringLiteral("Print / PDF ") + title);
    m_list->setSymbol(m_inputs.currencySymbol);
    if (periodChanged) {
        // Another period's bills: the list starts over from what is known of them.
        subscribe();
        feedList(false);
    }
    refresh();
}

void PeriodSalesRecordsSection::subscribe()
{
    // Drops the previous notifier's connection, so another period's answers can't reach this
    // section, and subscribing twice to the same notifier doesn't run summaryChanged() twice for
    // each change.
    if (m_summary)
        disconnect(m_summary, nullptr, this, nullptr);
    m_summary = &m_sources.summary(m_inputs.period);
    connect(m_summary, &Notifier::changed, this, &PeriodSalesRecordsSection::summaryChanged);
    CustomerNotifier& customers = customersProvider(m_scope);
    // Connected once per customer notifier, however often the period changes. The QPointer turns
    // null when the old notifier is destroyed, so a new one is recognised even at the same
    // address.
    if (m_customers != &customers) {
        m_customers = &customers;
        connect(m_customers, &Notifier::changed, this, &PeriodSalesRecordsSection::rebindCards);
    }
}

void PeriodSalesRecordsSection::refresh()
{
    if (!m_summary)
        return;
    // The error and the value are looked at separately: a state that holds both shows the failure
    // above the figures it still has, while an error without a value leaves the summary line
    // blank.
    const QueryState<PeriodBillsSummary>& state = m_summary->state();
    if (state.status == QueryState<PeriodBillsSummary>::Status::error) {
        m_failure->setText(state.error.value_or(QString()));
        m_failure->show();
    } else {
        m_failure->hide();
    }
    if (!state.value) {
        // Not read yet: no count and no "no bills" either.
        m_summaryLine->setText(state.isLoading() ? QStringLiteral("…") : QString());
        m_pdf->hide();
        m_list->hide();
        m_empty->hide();
        return;
    }
    const PeriodBillsSummary& summary = *state.value;
    m_summaryLine->setText(period_sales::summaryLine(summary, m_inputs.currencySymbol));
    m_pdf->setVisible(summary.bills > 0);
    m_empty->setVisible(summary.bills == 0);
    m_list->setVisible(summary.bills > 0);
}

void PeriodSalesRecordsSection::summaryChanged()
{
    // The header follows every change, the list only a loaded answer. setInputs() has already fed
    // the list for a new period, so after a switch from daily to weekly the first weekly answer
    // counts as the same list.
    refresh();
    // Every answer follows a change of the books: the shown stretch is read again with it.
    if (m_summary && m_summary->state().loaded())
        feedList(m_listPeriod == m_inputs.period);
}

void PeriodSalesRecordsSection::feedList(bool sameList)
{
    const ReportPeriod period = m_inputs.period;
    const std::optional<PeriodBillsSummary>& summary = m_summary->state().value;
    const int count = summary ? summary->bills : 0;
    // The reader holds its own copies of the source and the period, so a page asked for later
    // still belongs to the period this list was fed with. An unknown summary feeds a count of 0.
    m_list->setBills(count, [read = m_sources.bills, period](qint64 offset, int n) { return read(period, offset, n); }, sameList);
    m_listPeriod = period;
    // Sized to the cards there are, up to the limit: 4 bills give the height of 4 cards, 40 bills
    // that of 6.
    m_list->setFixedHeight(m_list->heightShowing(std::min(count, kCardsInSight)));
}

void PeriodSalesRecordsSection::rebindCards()
{
    m_list->rebind();
}

std::optional<QString> PeriodSalesRecordsSection::customerName(const QString& customerId) const
{
    const std::optional<CustomerModel> customer = customersProvider(m_scope).record(customerId);
    return customer ? std::optional<QString>(customer->name) : std::nullopt;
}

void PeriodSalesRecordsSection::openBill(const InvoiceModel& bill)
{
    std::optional<CustomerModel> customer;
    if (bill.customerId)
        customer = customersProvider(m_scope).record(*bill.customerId);
    startDetached(routerProvider(m_scope).push(QStringLiteral("/bill_preview"), buildBillPreviewExtra(bill, customer)));
}

void PeriodSalesRecordsSection::openBillBook()
{
    const QString title = period_sales::reportTitle(m_inputs.period);
    AppContext& context = m_scope.context();
    // Inputs, sources and title are copied when the button is pressed, so a period change while
    // the sheet is open can't mix one period's title with another's bills. The lambda only passes
    // them on as by-value arguments, so the running coroutine doesn't depend on the lambda's
    // captures.
    ReportBuildOperation build = [&context, sources = m_sources, inputs = m_inputs, title]() -> QCoro::Task<ReportDocument> {
        return buildPeriodBillBook(context, sources, inputs.period, inputs.periodStart, inputs.businessName, inputs.currencySymbol, title);
    };
    startDetached(showReportActionOptionsSheet(this, std::move(build), period_sales::pdfFileName(m_inputs.businessName, title), title));
}

void PeriodSalesRecordsSection::openCashierReport()
{
    startDetached(showCashierSalesReportSheet(this, std::nullopt));
}

} // namespace tv

#include "moc_period_sales_records_section.cpp"
