#pragma once
// Where the tax-authority module joins the payment screen. While none is installed its settings
// count as not loaded: every bill is a normal one, and the frame shows neither the invoice-mode
// selector nor the tier-1 notice.
#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>

class QWidget;

namespace tv {

class PaymentDraft;

// One per payment screen, so it may keep the invoice mode the cashier picked.
class PaymentTaxAuthority {
public:
    virtual ~PaymentTaxAuthority() = default;
    // The strip under the amount header (the invoice-mode selector or the notice), or null.
    virtual QWidget* buildStrip(PaymentDraft* draft, QWidget* parent) = 0;
    // The bill map as it goes to the preview: when the effective mode is the tax authority's, the
    // invoice is submitted and "invoiceMode" with the "fbr…" keys are filled; else the map as given.
    // The screen may be gone when this resumes.
    virtual QCoro::Task<QVariantMap> stamp(QVariantMap bill, QPointer<QWidget> screen) = 0;
};

using PaymentTaxAuthorityFactory = std::function<std::unique_ptr<PaymentTaxAuthority>()>;
// Installed once by the module; an empty factory takes it out again.
void installPaymentTaxAuthority(PaymentTaxAuthorityFactory factory);
// The module's part for a new payment screen, or null while no module is installed.
std::unique_ptr<PaymentTaxAuthority> makePaymentTaxAuthority();

} // namespace tv
