#pragma once
// The sales-tax report of a picked range ("/reports/tax"): totals, the months' chart and table and every bill; prints the report and exports the tax authority's CSV.
#include "features/reports/screens/report_screen_kit.h"
#include "features/reports/screens/tax_report_invoice_list.h"
#include "features/reports/state/profit_loss_providers.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

class QFrame;
class QGridLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace tv {

class ProviderScope;
class TaxReportBarChart;

class TaxReportScreen : public QWidget {
    Q_OBJECT
public:
    // Without a reader the bills are read from the books (readTaxInvoices).
    explicit TaxReportScreen(QWidget* parent = nullptr, TaxReportInvoiceList::Reader reader = {});

    // From 1 January of this year at 00:00 to the end of today, until a pick.
    const ReportDateRange& range() const { return m_report.range(); }
    // A confirmed pick replaces the range (its last day counted whole) and the report.
    QCoro::Task<> pickDateRange();
    // The print-or-download sheet for the report shown and all its bills.
    QCoro::Task<> printTaxReport();
    // The tax authority's CSV of every bill of the report, to the share sheet.
    QCoro::Task<> exportFbrCsv();

    // "City_General_Store_TaxReport.pdf", "City_General_Store_FBR_TaxReport.csv".
    static QString pdfFileName(const QString& businessName);
    static QString csvFileName(const QString& businessName);

    TaxReportInvoiceList* invoiceList() const { return m_list; }
    TaxReportBarChart* chart() const { return m_chart; }

private:
    // A new answer of the report: the figures and the bills in sight are read again.
    void reportChanged();
    void refresh();
    void restyle();
    void showMonths(const TaxReport& report, const QString& symbol);
    QWidget* buildHeader();
    QLabel* addSummaryCard(QGridLayout* grid, int row, int column, const char* label, const char* name, QWidget* parent);
    QFrame* card(const char* name, QWidget* parent);

    ProviderScope& m_scope;
    TaxReportInvoiceList::Reader m_reader;
    ReportRangeWatch<TaxReport> m_report;

    QWidget* m_content = nullptr;
    QToolButton* m_csv = nullptr;
    QToolButton* m_pdf = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_banner = nullptr;
    QLabel* m_taxCollected = nullptr;
    QLabel* m_preTax = nullptr;
    QLabel* m_gross = nullptr;
    QLabel* m_invoices = nullptr;
    QWidget* m_chartSection = nullptr;
    TaxReportBarChart* m_chart = nullptr;
    QVBoxLayout* m_monthRows = nullptr;
    QLabel* m_noMonths = nullptr;
    QLabel* m_entryCount = nullptr;
    QLabel* m_noInvoices = nullptr;
    TaxReportInvoiceList* m_list = nullptr;
};

} // namespace tv
