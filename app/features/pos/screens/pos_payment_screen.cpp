#include "pos_payment_screen.h"

#include "features/pos/widgets/payment_draft.h"

namespace tv {

POSPaymentScreen::POSPaymentScreen(Money grandTotal, QWidget* parent)
    : QWidget(parent)
    , m_draft(new PaymentDraft(grandTotal, this))
{
}

} // namespace tv
