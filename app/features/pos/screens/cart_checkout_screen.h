#pragma once
// The basket review at "/cart_checkout": the lines with their steppers and line editor, the
// price tier, the bill discount, tax and other charges, the customer, parking the bill, clearing
// the basket and the hand-over of the grand total to "/pos_payment" (which takes the basket's
// customer with it). It keeps nothing of its own: everything shown is read from the basket,
// every change goes through it.
#include "features/pos/widgets/checkout_totals_panel.h"

#include "core/widgets/icons.h"

#include "features/pos/models/bill_adjustments.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

class QLabel;
class QListView;
class QToolButton;

namespace tv {

class CheckoutLineDelegate;
class CheckoutLinesModel;
class CheckoutTotalsPanel;
class KitButton;
class OverflowToolRow;

class CartCheckoutScreen : public QWidget {
    Q_OBJECT
public:
    explicit CartCheckoutScreen(QWidget* parent = nullptr);
    ~CartCheckoutScreen() override;

    // The bill's three adjustments, each set through the amount-or-percent dialog.

    QListView* lineList() const { return m_list; }
    const CheckoutLinesModel& lineModel() const { return *m_model; }
    OverflowToolRow* actions() const { return m_actions; }
    // What the screen shows now, as the hold and the payment take it.
    const CheckoutFigures& figures() const { return m_figures; }

    void toggleTier();
    QCoro::Task<> editCharge(BillAdjustments::Kind kind);
    QCoro::Task<> chooseCustomer();
    QCoro::Task<> hold();
    QCoro::Task<> editLine(QString lineKey);
    void pay();
    void clearAndLeave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTopBar();
    QToolButton* addAction(IconKind icon, const char* name, const QString& label);
    void restyle();
    void refreshBasket();
    void refreshProducts();
    void refreshCustomer();
    void refreshFigures();
    void placeClearButton();
    void leave();

    QWidget* m_topBar = nullptr;
    QToolButton* m_back = nullptr;
    OverflowToolRow* m_actions = nullptr;
    QList<std::pair<QToolButton*, IconKind>> m_actionIcons;
    QToolButton* m_tier = nullptr;
    CheckoutTotalsPanel* m_totals;
    QLabel* m_summary;
    QLabel* m_summaryTotal;
    QLabel* m_customer;
    QWidget* m_listArea;
    CheckoutLinesModel* m_model;
    CheckoutLineDelegate* m_delegate;
    QListView* m_list;
    KitButton* m_clear;
    CheckoutFigures m_figures;
};

} // namespace tv
