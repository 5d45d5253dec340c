#include "payment_fbr_part.h"

#include "fbr_screen_source.h"

#include "core/widgets/snack_bar.h"

#include <QtWidgets/QWidget>

namespace tv {

PaymentFbrPart::PaymentFbrPart() : m_choice(std::make_shared<PaymentFbrChoice>()) {}

QWidget* PaymentFbrPart::buildStrip(PaymentDraft* draft, QWidget* parent)
{
    const FbrScreenSource& source = FbrScreenSource::current();
    // A profile still loading may yet bring the selector; a loaded one that needs none shows none.
    if (!draft || (!source.isLoading() && !PaymentFbrStrip::showsAnything(source.profile())))
        return nullptr;
    return new PaymentFbrStrip(m_choice, *draft, parent);
}

QCoro::Task<QVariantMap> PaymentFbrPart::stamp(QVariantMap bill, QPointer<QWidget> screen)
{
    FbrScreenSource& source = FbrScreenSource::current();
    const std::optional<FbrSettingsModel> settings = source.profile();
    if (m_choice->effectiveMode(settings) != QLatin1String("fbr")) {
        bill.insert(QStringLiteral("invoiceMode"), QStringLiteral("normal"));
        for (const char* key : {"fbrInvoiceNumber", "fbrStatus", "fbrQrCode", "fbrPosId"})
            bill.insert(QLatin1String(key), QVariant());
        co_return bill;
    }
    // The screen owns this part: nothing of it is used once the submission is awaited.
    QCoro::Task<FbrPaymentStamp> stamping = source.stamp(std::move(bill), *settings);
    const FbrPaymentStamp stamped = co_await std::move(stamping);
    if (screen && !stamped.notice.isEmpty())
        SnackBar::show(screen, stamped.notice, stamped.noticeIsError ? SnackKind::error : SnackKind::warning, std::chrono::seconds(6));
    co_return stamped.bill;
}

} // namespace tv
