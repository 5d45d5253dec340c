#pragma once
// The reports hub ("/reports"): the profit cards, the graphs, the period overview, the book-report grid, the period's sales bills and its entries, for the period its tabs choose; shares the entries as CSV and prints a ledger book for a range.
#include "features/reports/screens/hub/report_hub_inputs.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtWidgets/QWidget>

class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace tv {

class BookReportGrid;
class DesktopLayoutScaffold;
class ElidedLabel;
class PeriodSalesRecordsSection;
class ProviderScope;
class ReportHubEntryList;
class ReportHubOverviewGrid;
class ReportHubProfitCards;
class ReportsGraphsSection;

class ReportsScreen : public QWidget {
    Q_OBJECT
public:
    // The tabs' periods, in their order.
    static constexpr ReportPeriod kTabPeriods[] = {ReportPeriod::daily, ReportPeriod::weekly, ReportPeriod::monthly, ReportPeriod::yearly};

    explicit ReportsScreen(QWidget* parent = nullptr);

    ReportPeriod period() const { return m_inputs.period; }
    // As a tap on its tab does.
    void selectPeriod(ReportPeriod period);
    // What the sections were last handed.
    const ReportHubInputs& inputs() const { return m_inputs; }

    QTabBar* tabs() const { return m_tabs; }
    ReportHubProfitCards* profitCards() const { return m_profit; }
    ReportHubOverviewGrid* overview() const { return m_overview; }
    ReportHubEntryList* entryList() const { return m_list; }
    QLabel* entryCount() const { return m_count; }
    // The place of the entries while there are none, they are read, or their read failed.
    QStackedWidget* entryState() const { return m_entryState; }
    QToolButton* shareButton() const { return m_share; }
    QToolButton* pdfButton() const { return m_pdf; }

private:
    QWidget* buildBar(QWidget* parent);
    QWidget* buildPage();
    QLabel* heading(const char* text, const char* name, QWidget* parent);
    void follow();
    void refreshInputs();
    void refreshFigures();
    void retranslate();
    void shareCsv();

    ProviderScope& m_scope;
    ReportHubInputs m_inputs;
    bool m_inputsGiven = false;
    bool m_sharing = false;
    QMetaObject::Connection m_figuresLink;
    DesktopLayoutScaffold* m_frame = nullptr;
    QToolButton* m_back = nullptr;
    ElidedLabel* m_title = nullptr;
    QToolButton* m_share = nullptr;
    QToolButton* m_pdf = nullptr;
    QTabBar* m_tabs = nullptr;
    ReportHubEntryList* m_list = nullptr;
    ReportHubProfitCards* m_profit = nullptr;
    ReportsGraphsSection* m_graphs = nullptr;
    ReportHubOverviewGrid* m_overview = nullptr;
    QLabel* m_figuresError = nullptr;
    BookReportGrid* m_grid = nullptr;
    PeriodSalesRecordsSection* m_sales = nullptr;
    QLabel* m_count = nullptr;
    QStackedWidget* m_entryState = nullptr;
    QLabel* m_entryError = nullptr;
    // The translated texts, as their English source.
    QList<QPair<QLabel*, QString>> m_texts;
};

} // namespace tv
