#include "payment_bank_tab.h"

#include "payment_draft.h"

namespace tv {

PaymentBankTab::PaymentBankTab(PaymentDraft* draft, QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
{
}

} // namespace tv
