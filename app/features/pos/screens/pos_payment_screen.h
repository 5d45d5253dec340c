#pragma once
// "PAYMENT" at "/pos_payment": the step between the checkout and the bill preview. It takes the
// bill's grand total, lets the cashier settle it in cash, into a bank or wallet account, on credit
// or in part, and hands one bill map to "/bill_preview", which stores the sale. Nothing is stored
// here.
#include "core/utils/money.h"

#include <QtWidgets/QWidget>

namespace tv {

class PaymentDraft;

class POSPaymentScreen : public QWidget {
    Q_OBJECT
public:
    explicit POSPaymentScreen(Money grandTotal, QWidget* parent = nullptr);

    PaymentDraft* draft() const { return m_draft; }

private:
    PaymentDraft* m_draft;
};

} // namespace tv
