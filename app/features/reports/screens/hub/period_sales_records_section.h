#pragma once
// The hub's sales bills of the period, newest first, with their summary line, the bill book PDF and the cashier report; a bill opens in the bill preview.
#include "features/reports/screens/hub/period_sales_sources.h"
#include "features/reports/screens/hub/report_hub_inputs.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QToolButton;

namespace tv {

class Notifier;
class PeriodSalesBillList;
template <typename T>
class ReportQueryNotifier;
struct PeriodBillsSummary;
class ProviderScope;
struct InvoiceModel;

class PeriodSalesRecordsSection : public QWidget {
    Q_OBJECT
public:
    // At most this many cards show at once; more bills scroll inside the list.
    static constexpr int kCardsInSight = 6;

    explicit PeriodSalesRecordsSection(QWidget* parent = nullptr);

    // The hub's period, business and currency changed (also once after it is made).
    void setInputs(const ReportHubInputs& inputs);
    // Before the first inputs: where the bills are read from (the providers by default).
    void setSources(PeriodSalesSources sources) { m_sources = std::move(sources); }

    PeriodSalesBillList* list() const { return m_list; }

private:
    void subscribe();
    void refresh();
    void summaryChanged();
    void feedList(bool sameList);
    void rebindCards();
    void openBill(const InvoiceModel& bill);
    void openBillBook();
    void openCashierReport();
    std::optional<QString> customerName(const QString& customerId) const;

    ProviderScope& m_scope;
    PeriodSalesSources m_sources;
    ReportHubInputs m_inputs;
    bool m_hasInputs = false;
    QPointer<ReportQueryNotifier<PeriodBillsSummary>> m_summary;
    QPointer<Notifier> m_customers;
    // The period whose bills the list holds, so a new answer of the same period keeps its cards.
    std::optional<ReportPeriod> m_listPeriod;
    QLabel* m_title = nullptr;
    QLabel* m_summaryLine = nullptr;
    QLabel* m_failure = nullptr;
    QToolButton* m_cashier = nullptr;
    QToolButton* m_pdf = nullptr;
    PeriodSalesBillList* m_list = nullptr;
    QWidget* m_empty = nullptr;
};

} // namespace tv
