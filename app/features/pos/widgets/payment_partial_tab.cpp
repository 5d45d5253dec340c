#include "payment_partial_tab.h"

#include "payment_draft.h"

namespace tv {

PaymentPartialTab::PaymentPartialTab(PaymentDraft* draft, QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
{
}

} // namespace tv
