#pragma once
// What the payment screen's proceed button says: its label, ready or not, for each way of paying,
// and the floating message that tells why a bill can't go on yet.
#include "features/pos/services/payment_bill.h"

#include "core/widgets/snack_bar.h"

#include <QtCore/QString>

namespace tv::payment_frame {

// The proceed button's label for the choice as it stands, with the currency symbol given.
QString proceedLabel(const PaymentChoice& choice, const QString& symbol);

struct RefusalMessage {
    QString text;
    SnackKind kind;
};
// The message for a refusal of the choice: an amount out of bounds is an error, a missing choice
// a warning.
RefusalMessage refusalMessage(payment_bill::Refusal refusal, const PaymentChoice& choice, const QString& symbol);

} // namespace tv::payment_frame
