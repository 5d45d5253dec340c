/*
 * Lets the cashier choose how a bill is invoiced and shows the choice on the payment screen. The
 * pick lives in a PaymentFbrChoice shared with the code that stamps the bill, and both ask
 * effectiveMode(), so the highlighted segment and the stamped mode follow one rule. The
 * constructor builds both the selector and the notice; refresh() then decides which is visible,
 * after each pick and whenever the profile or the currency changes.
 */
#include "payment_fbr_strip.h"

#include "fbr_look.h"
#include "fbr_screen_source.h"

#include "features/pos/widgets/payment_draft.h"

#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

// A pick counts only while the link is complete. With a default of "fbr" and no pick the result is
// "fbr"; once "normal" is picked it is "normal"; if the link then stops being complete it is
// "normal" whatever was picked.
QString PaymentFbrChoice::effectiveMode(const std::optional<FbrSettingsModel>& settings) const
{
    if (!settings || !settings->isLinkComplete())
        return QStringLiteral("normal");
    const QString mode = picked.value_or(settings->defaultInvoiceMode);
    // Any stored default other than exactly "fbr" falls back to normal, so callers have just two
    // values to handle.
    return mode == QLatin1String("fbr") ? mode : QStringLiteral("normal");
}

// Joins the two conditions refresh() uses for the selector and the notice; keep them in step, or a
// strip could be left out that refresh() would have shown. A missing profile gives false, and
// buildStrip() asks separately whether one is still loading.
bool PaymentFbrStrip::showsAnything(const std::optional<FbrSettingsModel>& settings)
{
    return settings && (settings->isLinkComplete() || (!settings->isEnabled && settings->isTier1Retailer));
}

// The draft is kept by reference and read again in refresh(), while the choice is shared, so a
// pick stays with its other holder after the strip is gone.
PaymentFbrStrip::PaymentFbrStrip(std::shared_ptr<PaymentFbrChoice> choice, const PaymentDraft& draft, QWidget* parent)
    : QWidget(parent), m_choice(std::move(choice)), m_draft(draft)
{
    setObjectName("paymentFbrStrip");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(4);

    m_selector = new QWidget(this);
    m_selector->setObjectName("paymentFbrSelector");
    auto* selector = new QVBoxLayout(m_selector);
    selector->setContentsMargins(0, 0, 0, 0);
    selector->setSpacing(4);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(8);
    m_normal = new KitButton(translate(QStringLiteral("Normal Invoice")), ButtonKind::outlined, IconKind::receipt, m_selector);
    m_normal->setObjectName("paymentFbrNormal");
    m_fbr = new KitButton(translate(QStringLiteral("FBR Digital Invoice")), ButtonKind::outlined, IconKind::qrCode, m_selector);
    m_fbr->setObjectName("paymentFbrDigital");
    for (KitButton* segment : {m_normal, m_fbr}) {
        // A choice, not an action: its caption keeps its case when chosen.
        segment->setProperty("tvChip", true);
        segment->setMinimumHeight(40);
        // Expanding width and equal stretch give both segments the same share of the row, whatever
        // the length of their captions.
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segments->addWidget(segment, 1);
    }
    selector->addLayout(segments);
    m_caption = new ElidedLabel(QString(), "bodyMedium", 1, m_selector);
    m_caption->setObjectName("paymentFbrCaption");
    m_caption->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(fbr_look::kGreen.name()));
    selector->addWidget(m_caption);
    column->addWidget(m_selector);

    m_notice = new QFrame(this);
    m_notice->setObjectName("paymentFbrTier1Notice");
    auto* notice = new QHBoxLayout(m_notice);
    notice->setContentsMargins(10, 8, 10, 8);
    notice->setSpacing(8);
    QLabel* text = textLabel(translate(QStringLiteral("Statutory Notice: Tier-1 Retailers are legally required to integrate FBR Digital "
                                                      "Invoicing per Section 40C.")),
                             "bodyMedium", m_notice);
    text->setObjectName("paymentFbrTier1Text");
    notice->addWidget(text, 1);
    auto* enable = new KitButton(translate(QStringLiteral("Enable FBR")), ButtonKind::filled, m_notice);
    enable->setObjectName("paymentFbrEnable");
    notice->addWidget(enable, 0, Qt::AlignVCenter);
    m_notice->setStyleSheet(fbr_look::boxStyle(m_notice->objectName(), fbr_look::kAmber));
    column->addWidget(m_notice);

    connect(m_normal, &QPushButton::clicked, this, [this] { pick(QStringLiteral("normal")); });
    connect(m_fbr, &QPushButton::clicked, this, [this] { pick(QStringLiteral("fbr")); });
    connect(enable, &QPushButton::clicked, this, [] { startDetached(routerProvider().push(QStringLiteral("/fbr-settings"))); });
    // The strip may be built before the profile has loaded; this brings up the selector or the
    // notice once it arrives.
    connect(&FbrScreenSource::current(), &FbrScreenSource::profileChanged, this, &PaymentFbrStrip::refresh);
    // The caption contains a formatted amount, which has to be written anew in the new currency.
    connect(&currencyProvider(), &CurrencyNotifier::changed, this, &PaymentFbrStrip::refresh);
    refresh();
}

void PaymentFbrStrip::pick(const QString& mode)
{
    m_choice->picked = mode;
    refresh();
}

void PaymentFbrStrip::refresh()
{
    const std::optional<FbrSettingsModel> settings = FbrScreenSource::current().profile();
    const bool selector = settings && settings->isLinkComplete();
    const bool notice = settings && !settings->isEnabled && settings->isTier1Retailer;
    m_selector->setVisible(selector);
    m_notice->setVisible(notice);
    // Hides the strip as a whole, so that its own margins leave no gap when neither part applies.
    setVisible(selector || notice);
    // Below this point the settings are known to be present, which the caption relies on when it
    // reads the POS ID.
    if (!selector)
        return;
    const bool fbr = m_choice->effectiveMode(settings) == QLatin1String("fbr");
    m_normal->setKind(fbr ? ButtonKind::outlined : ButtonKind::filled);
    m_fbr->setKind(fbr ? ButtonKind::filled : ButtonKind::outlined);
    // Set on both segments as opposites, so exactly one is marked as chosen.
    m_fbr->setProperty("chosen", fbr);
    m_normal->setProperty("chosen", !fbr);
    // The tax-authority segment is green while chosen.
    m_fbr->setStyleSheet(fbr ? QStringLiteral("QPushButton { background: %1; border-color: %1; color: white; }").arg(fbr_look::kGreen.name())
                             : QString());
    // The caption belongs to the tax-authority mode alone, so its text is only renewed while it is
    // shown.
    m_caption->setVisible(fbr);
    if (fbr) {
        const QString posId = settings->posId.isEmpty() ? QStringLiteral("N/A") : settings->posId;
        // The bill's own tax, not the profile's rate: a bill of untaxed goods says so.
        m_caption->setFullText(translate(QStringLiteral("FBR REZ Mode • POS ID: %1 • Tax: %2 • Scannable IRN & QR"))
                                   .arg(posId, currencyProvider().format(m_draft.tax())));
    }
}

} // namespace tv

#include "moc_payment_fbr_strip.cpp"
