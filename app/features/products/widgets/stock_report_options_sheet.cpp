/*
 * Lets the user choose between a whole stock report and one for a period, then hands a builder for
 * the PDF to the delivery sheet. open() fills the sheet from the active business and currency and
 * marks the catalogue to be read later; the constructor instead keeps the products it is given.
 * Each button starts a detached coroutine that copies what it needs out of the sheet, closes it
 * and carries on over the parent window. Both paths meet in stockDocument(), which runs when the
 * builder is called.
 */
#include "stock_report_options_sheet.h"

#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/buttons.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/text_label.h"
#include "features/business/state/business_notifier.h"
#include "features/products/services/stock_book_report.h"
#include "features/products/state/product_notifier.h"
#include "features/reports/widgets/report_date_range_sheet.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

StockReportWording StockReportWording::stockBook()
{
    // The texts are kept in English here; the constructor passes each one through translate() as
    // it builds the labels and buttons.
    return {.title = QStringLiteral("Stock Book Report Options"),
            .subtitle = QStringLiteral("Select report scope to view, download, or print"),
            .whole = QStringLiteral("Whole Entries Report (All Stock)"),
            .wholeHint = QStringLiteral("Complete report of all items, stock quantities & total valuation"),
            .period = QStringLiteral("Per Day / Date Range Report"),
            .periodHint = QStringLiteral("Filter stock report for a specific day or date range")};
}

StockReportWording StockReportWording::desk()
{
    return {.title = QStringLiteral("Stock Report (with Category, Brand & Rack)"),
            .subtitle = QString(),
            .whole = QStringLiteral("Whole Stock Book Report"),
            .wholeHint = QStringLiteral("All items with Category, Sub-Category, Brand, Rack & Valuation"),
            .period = QStringLiteral("Date Range Stock Report"),
            .periodHint = QStringLiteral("Filter stock items by date with Category, Sub-Category, Brand & Rack")};
}

// The wording is read during construction and not kept, so a temporary such as the default
// argument is fine here.
StockReportOptionsSheet::StockReportOptionsSheet(QList<ProductModel> products, QString businessName, QString currencySymbol, QWidget* parent,
                                                 const StockReportWording& wording)
    : BottomSheet(parent), m_products(std::move(products)), m_business(std::move(businessName)), m_symbol(std::move(currencySymbol))
{
    setObjectName("stockReportOptionsSheet");
    QVBoxLayout* content = contentLayout();
    content->addWidget(textLabel(translate(wording.title), "title", panel()));
    if (!wording.subtitle.isEmpty())
        content->addWidget(textLabel(translate(wording.subtitle), "bodyMedium", panel()));
    m_whole = new KitButton(translate(wording.whole), ButtonKind::outlined, IconKind::pdf, panel());
    m_whole->setObjectName("stockReportWhole");
    content->addWidget(m_whole);
    content->addWidget(textLabel(translate(wording.wholeHint), "bodyMedium", panel()));
    m_period = new KitButton(translate(wording.period), ButtonKind::outlined, IconKind::calendar, panel());
    m_period->setObjectName("stockReportPeriod");
    content->addWidget(m_period);
    content->addWidget(textLabel(translate(wording.periodHint), "bodyMedium", panel()));
    // A click handler cannot await, so the choice runs detached. Nobody waits for its end, which
    // is why both choices must cope with the sheet going away meanwhile.
    connect(m_whole, &QPushButton::clicked, this, [this] { startDetached(chooseWhole()); });
    connect(m_period, &QPushButton::clicked, this, [this] { startDetached(choosePeriod()); });
}

namespace {

// The report over the given products, or over the catalogue read on the worker now.
QCoro::Task<ReportDocument> stockDocument(QString business, QString symbol, QList<ProductModel> products, bool readCatalogue, QDateTime from,
                                          QDateTime to, bool daily)
{
    // With readCatalogue set, the products passed in are replaced by the catalogue as it is now,
    // not as it was when the sheet opened. The parameters are taken by value so that the coroutine
    // frame owns them across the awaits.
    if (readCatalogue) {
        QCoro::Task<QList<ProductModel>> reading = productsProvider().readCatalogue();
        products = co_await reading;
    }
    QCoro::Task<ReportDocument> building = buildStockBookPdfDoc(business, symbol, products, from, to, daily);
    co_return co_await building;
}

} // namespace

StockReportOptionsSheet* StockReportOptionsSheet::open(QWidget* context, const StockReportWording& wording, const QString& unnamedBusiness)
{
    const std::optional<Business> business = businessProvider().state().activeBusiness();
    // Name and symbol are fixed at this moment, while the product list stays empty because the
    // flag below makes the report read the catalogue itself. A null context gives a sheet without
    // a parent, and then a choice just closes it.
    auto* sheet = new StockReportOptionsSheet({}, business ? business->name : unnamedBusiness, currencyProvider().state().symbol(),
                                              context ? context->window() : nullptr, wording);
    sheet->m_readsCatalogue = true;
    // The sheet deletes itself once closed, so the returned pointer must not be used after
    // finished; callers that need it longer should hold a QPointer.
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    // The class's own static open() hides the one from QDialog, hence the qualified call. It
    // returns at once, without waiting for a choice.
    sheet->QDialog::open();
    return sheet;
}

QString StockReportOptionsSheet::fileName(bool daily) const
{
    return stock_book_report::fileName(m_business, daily);
}

QCoro::Task<> StockReportOptionsSheet::chooseWhole()
{
    // The window is held by a QPointer because it can be destroyed while the coroutine is still
    // under way.
    QPointer<QWidget> host = parentWidget();
    const QString file = fileName(false);
    // Captures copies instead of this, since the builder may run after the sheet is deleted. The
    // lambda is no coroutine itself: it passes its captures by value to stockDocument(), so the
    // task does not depend on the lambda staying alive. The end time is read when the builder
    // runs, not at the click.
    auto build = [business = m_business, symbol = m_symbol, products = m_products, reads = m_readsCatalogue]() -> QCoro::Task<ReportDocument> {
        return stockDocument(business, symbol, products, reads, QDateTime(QDate(2020, 1, 1), QTime(0, 0)), Clock::instance().now(), false);
    };
    accept();
    if (host)
        // The delivery sheet and the preview are fixed English, as the document is.
        co_await showReportActionOptionsSheet(host, std::move(build), file, QStringLiteral("Whole Stock Report PDF"));
}

QCoro::Task<> StockReportOptionsSheet::choosePeriod()
{
    // Everything taken from the sheet is copied before accept(). For a sheet made by open(),
    // closing schedules its deletion, which can happen during the wait for the picker, so no
    // member may be touched after that.
    QPointer<QWidget> host = parentWidget();
    const QString file = fileName(true);
    const QString business = m_business;
    const QString symbol = m_symbol;
    const QList<ProductModel> products = m_products;
    const bool reads = m_readsCatalogue;
    accept();
    if (!host)
        co_return;
    const std::optional<ReportDateRange> range = co_await showReportDateRangePicker(host);
    // No range means no report. The host is tested a second time because the window may have
    // closed while the picker was up.
    if (!range || !host)
        co_return;
    auto build = [business, symbol, products, reads, range = *range]() -> QCoro::Task<ReportDocument> {
        return stockDocument(business, symbol, products, reads, range.start, range.end, true);
    };
    co_await showReportActionOptionsSheet(host, std::move(build), file, QStringLiteral("Per Day Stock Report PDF"));
}

} // namespace tv

#include "moc_stock_report_options_sheet.cpp"
