/*
 * Draws a notice whose colour, icon and wording depend on the profile's tier-1 flag, with a
 * foldable list of rules and two optional warning lines. Three fields hold its state: the flag,
 * the list of missing items and whether it is unfolded. setProfile() and setExpanded() change them
 * and then call refresh(), which redraws everything that depends on them. The count of waiting
 * bills takes a separate path: refreshWaiting() reads it from FbrScreenSource at the start and at
 * each waitingChanged.
 */
#include "fbr_compliance_banner.h"

#include "fbr_look.h"
#include "fbr_screen_source.h"

#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

// Both parts are kept as English source text and translated when the constructor builds the lines;
// the lead is shown in bold.
struct FbrBannerBullet {
    const char* lead;
    const char* text;
};

// The same rules whatever the verdict.
constexpr FbrBannerBullet kFbrBannerBullets[] = {
    {"Section 40C & SRO 1006(I)/2021:",
     "Tier-1 retailers include businesses located in air-conditioned shopping malls, chain stores with 2+ branches, retail space >= "
     "1,000 sq ft, or installed POS card swipe machines."},
    {"Independent Operation:",
     "All other Talvoro modules (Ledger, Cash Book, Stock, Installments) work 100% independently regardless of FBR integration."},
    {"No Fake References:",
     "Talvoro strictly prints FBR IRN and QR codes ONLY for verified, accepted FBR invoices. Normal invoices never show fake references."},
    {"Data Isolation:", "Every tenant business maintains separate credentials, separate API tokens, and dedicated audit logs."},
};

// The shade is fitted to the theme: lighter(135) multiplies the brightness by 1.35 on dark,
// darker(110) divides it by 1.1 on light. The result is fixed at the time of the call, so a theme
// change needs a new refresh().
QColor fbrBannerColour(bool tier1)
{
    const QColor base = tier1 ? fbr_look::kRose : fbr_look::kGreen;
    return KitTheme::isDark() ? base.lighter(135) : base.darker(110);
}

} // namespace

FbrComplianceBanner::FbrComplianceBanner(QWidget* parent) : QFrame(parent)
{
    setObjectName("fbrComplianceBanner");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    m_icon = new QLabel(this);
    m_icon->setObjectName("fbrBannerIcon");
    m_icon->setFixedSize(26, 26);
    titleRow->addWidget(m_icon, 0, Qt::AlignTop);
    m_title = textLabel(QString(), "bodyLarge", this);
    m_title->setObjectName("fbrBannerTitle");
    titleRow->addWidget(m_title, 1);
    m_toggle = new QToolButton(this);
    m_toggle->setObjectName("fbrBannerToggle");
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setAutoRaise(true);
    m_toggle->setCursor(Qt::PointingHandCursor);
    titleRow->addWidget(m_toggle, 0, Qt::AlignTop);
    column->addLayout(titleRow);

    // This label and the two after it start empty; the refresh calls at the end of the constructor
    // fill them or hide them.
    m_sentence = textLabel(QString(), "bodyMedium", this);
    m_sentence->setObjectName("fbrBannerSentence");
    column->addWidget(m_sentence);
    m_waiting = textLabel(QString(), "bodyMedium", this);
    m_waiting->setObjectName("fbrBannerWaiting");
    column->addWidget(m_waiting);
    m_setUp = textLabel(QString(), "bodyMedium", this);
    m_setUp->setObjectName("fbrBannerSetUp");
    column->addWidget(m_setUp);

    // The divider, heading and rules share one parent widget, so folding is a single setVisible()
    // on it.
    m_details = new QWidget(this);
    m_details->setObjectName("fbrBannerDetails");
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 4, 0, 0);
    details->setSpacing(6);
    auto* divider = new QFrame(m_details);
    divider->setObjectName("fbrBannerDivider");
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    details->addWidget(divider);
    QLabel* heading = textLabel(translate(QStringLiteral("Statutory Provisions & Guidelines:")), "bodyMedium", m_details);
    heading->setObjectName("fbrBannerHeading");
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    details->addWidget(heading);
    for (const FbrBannerBullet& bullet : kFbrBannerBullets) {
        QLabel* line = textLabel(QString(), "bodyMedium", m_details);
        line->setObjectName("fbrBannerBullet");
        line->setTextFormat(Qt::RichText);
        // The label reads rich text, so the translated parts are escaped: the first rule alone
        // holds an & and a >=. Only the bold tags of the template act as markup. Both parts go in
        // through one arg() call, so a percent sign in the first is not taken for a placeholder of
        // the second.
        line->setText(QStringLiteral("• <b>%1</b> %2")
                          .arg(translate(QString::fromUtf8(bullet.lead)).toHtmlEscaped(),
                               translate(QString::fromUtf8(bullet.text)).toHtmlEscaped()));
        details->addWidget(line);
        m_bullets.append(line);
    }
    column->addWidget(m_details);

    connect(m_toggle, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    connect(&FbrScreenSource::current(), &FbrScreenSource::waitingChanged, this, &FbrComplianceBanner::refreshWaiting);
    // Colours are written into style sheets and pixmaps, which do not change with the theme by
    // themselves, so the whole banner is redrawn.
    KitTheme::follow(this, [this] { refresh(); });
    // Until a profile arrives the banner shows the field defaults: the optional notice, folded,
    // with nothing missing.
    refresh();
    refreshWaiting();
}

// Needs no banner, only a profile. A link that is switched off lacks nothing, whatever its fields
// hold. A production link with the ID "12a" and no token gives two entries; a sandbox link with
// the ID "123" and no token gives none.
QStringList FbrComplianceBanner::missingForSubmission(const FbrSettingsModel& profile)
{
    QStringList missing;
    if (!profile.isEnabled)
        return missing;
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]+$"));
    // Surrounding spaces are ignored, so " 123 " passes, while an empty ID, "-5" and "12.5" do
    // not.
    if (!wholeNumber.match(profile.posId.trimmed()).hasMatch())
        missing << translate(QStringLiteral("a POS Registration ID that is a number"));
    // The token is asked for in production only, and one made of spaces counts as absent.
    if (profile.isProduction() && profile.authToken.trimmed().isEmpty())
        missing << translate(QStringLiteral("the bearer token on this PC"));
    return missing;
}

void FbrComplianceBanner::setProfile(const FbrSettingsModel& profile)
{
    const QStringList missing = missingForSubmission(profile);
    // Other profile fields do not show in the banner, so a change in them costs no redraw. A first
    // profile that equals the defaults also returns here, which is fine because the constructor
    // has drawn that state.
    if (m_tier1 == profile.isTier1Retailer && m_missing == missing)
        return;
    m_tier1 = profile.isTier1Retailer;
    m_missing = missing;
    refresh();
}

// Serves the toggle button and outside callers alike; the button's text, arrow and the rules all
// follow from the refresh.
void FbrComplianceBanner::setExpanded(bool expanded)
{
    m_expanded = expanded;
    refresh();
}

void FbrComplianceBanner::refresh()
{
    const QColor colour = fbrBannerColour(m_tier1);
    // The sheet is replaced as a whole, so nothing of the former verdict's colour remains. The
    // rules find the title, toggle and divider by object name; renaming one of those in the
    // constructor would lose its styling.
    setStyleSheet(fbr_look::boxStyle(objectName(), colour) +
                  QStringLiteral(" #fbrBannerTitle { color: %1; font-weight: bold; } #fbrBannerToggle { color: %1; font-weight: 600; }"
                                 " #fbrBannerDivider { background: %2; border: none; }")
                      .arg(colour.name(), KitTheme::rgba(colour, 0.4)));
    // A pixmap has its colour painted in, so the icon is made anew for each verdict and theme.
    m_icon->setPixmap(makeIcon(m_tier1 ? IconKind::hammer : IconKind::shield, colour, 24).pixmap(24, 24));
    m_title->setText(translate(m_tier1 ? QStringLiteral("FBR Statutory Compliance Notice (Tier-1 Mandate)")
                                       : QStringLiteral("FBR Digital Invoicing Status (Optional)")));
    m_sentence->setText(translate(m_tier1 ? QStringLiteral("Your business profile meets Tier-1 Retailer criteria under Sales Tax Act "
                                                           "1990 (Section 40C). FBR digital integration is legally mandatory.")
                                          : QStringLiteral("FBR integration is completely optional in Talvoro. You can freely use "
                                                           "Normal Invoices or activate FBR anytime.")));
    m_toggle->setText(translate(m_expanded ? QStringLiteral("Hide Details") : QStringLiteral("Legal Info")));
    m_toggle->setIcon(makeIcon(m_expanded ? IconKind::arrowUp : IconKind::arrowDown, colour, 16));
    m_details->setVisible(m_expanded);
    // With nothing missing the line is hidden and keeps its old text unseen. Otherwise the entries
    // are joined into one sentence, separated by semicolons.
    m_setUp->setVisible(!m_missing.isEmpty());
    if (!m_missing.isEmpty())
        m_setUp->setText(translate(QStringLiteral("FBR link is not fully set up: %1")).arg(m_missing.join(QStringLiteral("; "))));
    m_setUp->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(fbr_look::kAmber.name()));
}

void FbrComplianceBanner::refreshWaiting()
{
    const int waiting = FbrScreenSource::current().waitingBills();
    // A count of zero hides the line, so the text below is written only when there is a number to
    // show.
    m_waiting->setVisible(waiting > 0);
    if (waiting > 0)
        m_waiting->setText(translate(QStringLiteral("%1 bills waiting for FBR upload")).arg(waiting));
    m_waiting->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(fbr_look::kOrange.name()));
}

} // namespace tv

#include "moc_fbr_compliance_banner.cpp"
