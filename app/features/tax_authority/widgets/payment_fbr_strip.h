#pragma once
// The payment screen's tax-authority strip: with the link complete, the invoice-mode selector and,
// in the tax-authority mode, the one line on how the bill is reported with the tax it carries;
// with the module off for a tier-1 retailer, the statutory notice with the way to the settings;
// otherwise nothing.
#include "features/tax_authority/models/fbr_settings_model.h"

#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

namespace tv {

class ElidedLabel;
class KitButton;
class PaymentDraft;

// The cashier's pick on one payment screen, shared by its strip and its stamping.
struct PaymentFbrChoice {
    std::optional<QString> picked; // "normal" or "fbr"; unset until the cashier taps one

    // The mode the bill is made in: normal unless the profile is loaded and its link complete; then
    // the pick, else the profile's default.
    QString effectiveMode(const std::optional<FbrSettingsModel>& settings) const;
};

class PaymentFbrStrip : public QWidget {
    Q_OBJECT
public:
    // The draft is the bill's, whose tax the reporting line shows; it outlives the strip.
    PaymentFbrStrip(std::shared_ptr<PaymentFbrChoice> choice, const PaymentDraft& draft, QWidget* parent = nullptr);
    // Whether the profile as it stands gives the strip anything to show.
    static bool showsAnything(const std::optional<FbrSettingsModel>& settings);

private:
    void refresh();
    void pick(const QString& mode);

    std::shared_ptr<PaymentFbrChoice> m_choice;
    const PaymentDraft& m_draft;
    QWidget* m_selector;
    KitButton* m_normal;
    KitButton* m_fbr;
    ElidedLabel* m_caption;
    QWidget* m_notice;
};

} // namespace tv
