#pragma once
// The detail panel's scrolling list: the products the cashier sold and the bills they made in
// the period. Rows are painted from the summary, so "All Time" of a busy shop builds no widget
// per bill.
#include "features/cashiers/services/cashier_sales_analytics.h"

#include <QtWidgets/QListView>

namespace tv {

class CashierHubDetailModel;

class CashierHubDetailList : public QListView {
    Q_OBJECT
public:
    explicit CashierHubDetailList(QWidget* parent = nullptr);
    ~CashierHubDetailList() override;

    // summary: none when the cashier has no bills in the period.
    void show(const QString& cashierName, const CashierSalesSummary* summary, const QString& rangeTitle);
    // The text of each row as painted (title, then subtitle and figures), for reading it back.
    QStringList rowTexts() const;

signals:
    void billChosen(const CashierBill& bill);

private:
    CashierHubDetailModel* m_model;
};

} // namespace tv
