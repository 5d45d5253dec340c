#include "payment_credit_tab.h"

#include "payment_draft.h"

namespace tv {

PaymentCreditTab::PaymentCreditTab(PaymentDraft* draft, QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
{
}

} // namespace tv
