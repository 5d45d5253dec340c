#pragma once
// "PAYMENT" at "/pos_payment": the step between the checkout and the bill preview. It takes the
// bill's grand total, lets the cashier settle it in cash, into a bank or wallet account, on credit
// or in part, and hands one bill map to "/bill_preview", which stores the sale. The basket's
// customer is the bill's party from the start. Nothing is stored here.
#include "core/utils/money.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <memory>

class QToolButton;

namespace tv {

class KitButton;
class PaymentCashKeys;
class PaymentDraft;
class PaymentTaxAuthority;
enum class PaymentTab;

class POSPaymentScreen : public QWidget {
    Q_OBJECT
public:
    explicit POSPaymentScreen(Money grandTotal, QWidget* parent = nullptr);
    ~POSPaymentScreen() override;

    PaymentDraft* draft() const { return m_draft; }
    // True while a proceed runs: a second tap or Enter does nothing until it ends.
    bool isProcessing() const { return m_processing; }

private:
    QWidget* buildTitleBar();
    void showSelectedTab();
    void refreshProceed();
    void proceedTapped();
    void setProcessing(bool processing);
    void leave();
    QCoro::Task<> proceedToSlip();
    QCoro::Task<> proceedSteps();

    PaymentDraft* m_draft;
    std::unique_ptr<PaymentTaxAuthority> m_taxAuthority;
    PaymentCashKeys* m_keys;
    QToolButton* m_close = nullptr;
    QWidget* m_tabHost = nullptr;
    QWidget* m_tabContent = nullptr;
    std::optional<PaymentTab> m_shownTab;
    KitButton* m_proceed = nullptr;
    bool m_processing = false;
    // Taken once, on the first proceed: coming back from the preview and proceeding again bills
    // the same sale under the same number.
    QString m_billNumber;
    // The bill's id, given with its number: every preview opened from this screen stores the one
    // bill under it, and the tax authority is told of it under it, however often the cashier
    // comes back and proceeds again.
    QString m_billId;
};

} // namespace tv
