/*
 * Shows the five tier-1 conditions as check boxes, with a coloured verdict line under them. One
 * table of criteria drives both directions: a click sends its condition to the FbrScreenSource in
 * use, and setProfile ticks the boxes from the profile it is given. The verdict comes from that
 * profile too and is not worked out from the boxes, so it changes when setProfile is called, not
 * at the click.
 */
#include "fbr_eligibility_step.h"

#include "fbr_look.h"
#include "fbr_screen_source.h"
#include "fbr_step_card.h"

#include "core/utils/async.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

// Ties a condition's label to the profile field it is read from and the change field it is written
// to, so neither direction needs a branch for each condition.
struct FbrCriterionRow {
    const char* text;
    bool FbrSettingsModel::*stored;
    std::optional<bool> FbrEligibilityChange::*change;
};

// The position in this table is the index into m_rows and the number in the object name: the
// second entry is m_rows[1], named fbrCriterion1. A new entry needs both member pointers to mean
// the same condition.
const FbrCriterionRow kFbrCriteria[] = {
    {"Located in an air-conditioned shopping center, plaza or mall", &FbrSettingsModel::mallLocation, &FbrEligibilityChange::mall},
    {"Retail area is 1,000 square feet or more", &FbrSettingsModel::retailArea1000SqFt, &FbrEligibilityChange::area},
    {"Chain store with 2 or more retail branches / outlets", &FbrSettingsModel::chainStore, &FbrEligibilityChange::chain},
    {"POS debit/credit card machine is installed and operational", &FbrSettingsModel::cardTerminalAvailable, &FbrEligibilityChange::card},
    {"Annual electricity bill exceeds statutory threshold (> Rs. 1,200,000/yr)", &FbrSettingsModel::electricityBillExceeded,
     &FbrEligibilityChange::electricity},
};

} // namespace

FbrEligibilityStep::FbrEligibilityStep(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new FbrStepCard(2, IconKind::hammer, translate(QStringLiteral("Statutory Eligibility Assessment (Section 40C)")), this);
    outer->addWidget(card);
    card->addText(translate(QStringLiteral("Check any conditions that apply to your business under the Sales Tax Act 1990:")));
    int index = 0;
    // The object name is set before wrappingChoice runs, because that function derives the text
    // label's name from it.
    for (const FbrCriterionRow& criterion : kFbrCriteria) {
        auto* row = new QCheckBox(card);
        row->setObjectName(QStringLiteral("fbrCriterion%1").arg(index++));
        card->body()->addWidget(fbr_look::wrappingChoice(row, translate(QString::fromLatin1(criterion.text)), card));
        m_rows.append(row);
        // Connected to clicked, not toggled: setChecked in setProfile does not emit clicked, so
        // showing a profile never saves it again.
        connect(row, &QCheckBox::clicked, this, [change = criterion.change](bool on) {
            FbrEligibilityChange one;
            // Just the clicked condition is filled in, so the change carries no copy of the other
            // boxes.
            one.*change = on;
            startDetached(FbrScreenSource::current().updateEligibility(one));
        });
    }
    m_verdict = textLabel(QString(), "bodyMedium", card);
    m_verdict->setObjectName("fbrEligibilityVerdict");
    card->body()->addWidget(m_verdict);
}

void FbrEligibilityStep::setProfile(const FbrSettingsModel& profile)
{
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setChecked(profile.*kFbrCriteria[i].stored);
    const QColor colour = profile.isTier1Retailer ? fbr_look::kRed : fbr_look::kGreen;
    m_verdict->setText(profile.isTier1Retailer
                           ? QStringLiteral("⚠ ") + translate(QStringLiteral("Assessment: Classified as Tier-1 Retailer. FBR Digital "
                                                                             "Invoicing integration is statutory mandatory."))
                           : QStringLiteral("✓ ") + translate(QStringLiteral("Assessment: Standard / Voluntary Retailer. You may "
                                                                             "integrate voluntarily or continue with Normal Invoices.")));
    // Exposes the verdict as a plain bool, readable without comparing translated text.
    m_verdict->setProperty("verdictTier1", profile.isTier1Retailer);
    m_verdict->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 8px; font-weight: 600; }")
                                 .arg(colour.name(), KitTheme::rgba(colour, KitTheme::isDark() ? 0.22 : 0.1)));
}

} // namespace tv

#include "moc_fbr_eligibility_step.cpp"
