#pragma once
// The detail panel's scrolling list: the products the cashier sold and the bills they made in
// the period. Rows are painted from the summary, so "All Time" of a busy shop builds no widget
// per bill.
#include "features/cashiers/services/cashier_sales_analytics.h"

#include <QtWidgets/QListView>

#include <optional>

namespace tv {

class CashierHubDetailModel;

class CashierHubDetailList : public QListView {
    Q_OBJECT
public:
    explicit CashierHubDetailList(QWidget* parent = nullptr);
    ~CashierHubDetailList() override;

    // summary: none when the cashier has no bills in the period. Another cashier's list starts
    // at its top; the same cashier's new figures keep the scroll position and the current row.
    void show(const QString& cashierName, const CashierSalesSummary* summary, const QString& rangeTitle);
    // The text of each row as painted (title, then subtitle and figures), for reading it back.
    QStringList rowTexts() const;

signals:
    void billChosen(const CashierBill& bill);

private:
    void holdScroll();

    CashierHubDetailModel* m_model;
    // Where the same cashier's list was scrolled to, until the relaid rows reach it again.
    std::optional<int> m_heldScroll;
};

} // namespace tv
