#pragma once
// The profit and loss of a picked range ("/reports/profit_loss"): net profit or loss, the income statement, the ring chart and the expense categories, printable as PDF.
#include "features/reports/screens/report_screen_kit.h"
#include "features/reports/state/profit_loss_providers.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

class QBoxLayout;
class QFrame;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace tv {

class ProviderScope;
class RingChart;

class ProfitLossScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProfitLossScreen(QWidget* parent = nullptr);

    // From the 1st of this month at 00:00 up to the moment the screen opened, until a pick.
    const ReportDateRange& range() const { return m_report.range(); }
    // A confirmed pick replaces the range and the statement; a cancel changes nothing.
    QCoro::Task<> pickDateRange();
    // The print-or-download sheet for the statement shown.
    QCoro::Task<> printPnl();

    // "Corner_Shop_PnL.pdf".
    static QString pdfFileName(const QString& businessName);

    RingChart* ringChart() const { return m_ring; }
    QToolButton* pdfButton() const { return m_pdf; }

private:
    void refresh();
    void restyle();
    void showStatement(const ProfitLossStatement& s, const QString& symbol);
    void showCategories(const ProfitLossStatement& s, const QString& symbol);
    void showLoading();
    QFrame* addCard(QVBoxLayout* column, const char* heading, const char* headingName, const char* cardName, QWidget* parent);
    QLabel* addStatementLine(QVBoxLayout* card, const QString& label, const char* amountName, bool header, bool bold);
    QLabel* addLegendItem(QVBoxLayout* legend, const char* label, const char* amountName, QLabel** labelOut = nullptr);

    ProviderScope& m_scope;
    ReportRangeWatch<ProfitLossStatement> m_report;

    QToolButton* m_pdf = nullptr;
    QLabel* m_chip = nullptr;
    QLabel* m_error = nullptr;
    QFrame* m_headline = nullptr;
    QLabel* m_headlineLabel = nullptr;
    QFrame* m_badge = nullptr;
    QLabel* m_badgeIcon = nullptr;
    QLabel* m_badgeText = nullptr;
    QLabel* m_net = nullptr;
    QWidget* m_statement = nullptr;
    QLabel* m_revenue = nullptr;
    QLabel* m_cogs = nullptr;
    QLabel* m_gross = nullptr;
    QLabel* m_expenses = nullptr;
    QLabel* m_netIncome = nullptr;
    QWidget* m_breakdown = nullptr;
    QBoxLayout* m_breakdownRow = nullptr;
    RingChart* m_ring = nullptr;
    QLabel* m_legendCogs = nullptr;
    QLabel* m_legendExpenses = nullptr;
    QLabel* m_legendNetLabel = nullptr;
    QLabel* m_legendNet = nullptr;
    QWidget* m_categories = nullptr;
    QVBoxLayout* m_categoryCards = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tv
