#pragma once
// The tax authority's part of one payment screen: the strip under its amount header, and the
// stamping of the bill in the mode the cashier ended with.
#include "payment_fbr_strip.h"

#include "features/pos/widgets/payment_frame_tax.h"

#include <memory>

namespace tv {

class PaymentFbrPart : public PaymentTaxAuthority {
public:
    PaymentFbrPart();
    QWidget* buildStrip(PaymentDraft* draft, QWidget* parent) override;
    QCoro::Task<QVariantMap> stamp(QVariantMap bill, QPointer<QWidget> screen) override;

    const PaymentFbrChoice& choice() const { return *m_choice; }

private:
    std::shared_ptr<PaymentFbrChoice> m_choice;
};

} // namespace tv
