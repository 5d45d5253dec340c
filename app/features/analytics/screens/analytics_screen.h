#pragma once
// The analytics of a report period ("/analytics"): headline figures, receivables and payables, top
// products and customers, payment methods, expense categories and the stock overview. Always in
// its own dark look; every figure is read by the reports' providers and shows "…" until it is in.
#include "features/analytics/widgets/analytics_kpi_card.h"
#include "features/ledger/services/ledger_totals.h"

#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtWidgets/QWidget>

class QLabel;
class QPushButton;

namespace tv {

class AnalyticsExpenseCategories;
class AnalyticsPaymentMethods;
class AnalyticsTopCustomers;
class AnalyticsTopProducts;
class DesktopLayoutScaffold;
class ElidedLabel;
class ProviderScope;

class AnalyticsScreen : public QWidget {
    Q_OBJECT
public:
    // What a figure not read yet shows.
    static inline const QString kLoadingText = QStringLiteral("…");

    explicit AnalyticsScreen(QWidget* parent = nullptr);
    ~AnalyticsScreen() override;

    ReportPeriod period() const { return m_period; }
    // Reads every figure of the period; the receivables and the stock stay as they are.
    void selectPeriod(ReportPeriod period);

    QPushButton* periodChip(ReportPeriod period) const { return m_chips.value(int(period)); }
    // The figure card of the label: "Revenue", "Net Profit", "Stock Value", ...
    AnalyticsKpiCard* figureCard(const QString& label) const;
    QLabel* toGetLabel() const { return m_toGet; }
    QLabel* toGiveLabel() const { return m_toGive; }
    QLabel* failureLabel() const { return m_failures; }
    AnalyticsTopProducts* topProducts() const { return m_products; }
    AnalyticsTopCustomers* topCustomers() const { return m_customers; }
    AnalyticsPaymentMethods* paymentMethods() const { return m_payments; }
    AnalyticsExpenseCategories* expenseCategories() const { return m_categories; }
    // The section holding the widget (its heading and card), shown only when it has something.
    static QWidget* sectionOf(QWidget* content);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBar(QWidget* parent);
    QWidget* buildChips(QWidget* parent);
    QWidget* buildReceivables(QWidget* parent);
    QWidget* cardRow(const QList<AnalyticsKpiCard*>& cards, QWidget* parent);
    AnalyticsKpiCard* addCard(const AnalyticsKpiCard::Look& look, QWidget* parent);
    void followPeriod();
    void refresh();
    void fadeIn();

    ProviderScope& m_scope;
    ReportPeriod m_period = ReportPeriod::monthly;
    QList<QMetaObject::Connection> m_periodLinks;
    DesktopLayoutScaffold* m_frame = nullptr;
    QWidget* m_back = nullptr;
    ElidedLabel* m_title = nullptr;
    QList<QPushButton*> m_chips;
    QList<AnalyticsKpiCard*> m_cards;
    QList<QWidget*> m_fading;
    QLabel* m_toGet = nullptr;
    QLabel* m_toGive = nullptr;
    QLabel* m_failures = nullptr;
    AnalyticsTopProducts* m_products = nullptr;
    AnalyticsTopCustomers* m_customers = nullptr;
    AnalyticsPaymentMethods* m_payments = nullptr;
    AnalyticsExpenseCategories* m_categories = nullptr;
    bool m_faded = false;
};

} // namespace tv
