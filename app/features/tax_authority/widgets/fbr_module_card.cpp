#include "fbr_module_card.h"

#include "fbr_look.h"
#include "fbr_screen_source.h"

#include "core/utils/async.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "core/widgets/toggle_switch.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

// A badge on one line while the card has the room; on a phone its longest text wraps onto a
// second line rather than widening the page. A wrapping label would pick a narrow two-line
// shape even where one line fits.
class FbrModuleBadge : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override
    {
        // The narrowest width that keeps the text on one line: the text's own, widened by the
        // padding and indent the label adds, a few pixels at a time.
        constexpr int kRoomy = 4000, kStep = 4, kTries = 32;
        const int oneLine = heightForWidth(kRoomy);
        int width = fontMetrics().horizontalAdvance(text());
        for (int i = 0; i < kTries && heightForWidth(width) > oneLine; ++i)
            width += kStep;
        return {width, oneLine};
    }
};

// One sentence on what a switched-on link still lacks: "Enter the NTN and the token to start FBR
// invoicing."
QString fbrGapsSentence(const QList<FbrSetupGap>& gaps)
{
    QStringList parts;
    for (const FbrSetupGap gap : gaps)
        parts << translate(gap == FbrSetupGap::ntn     ? QStringLiteral("the NTN")
                           : gap == FbrSetupGap::posId ? QStringLiteral("the POS Registration ID")
                                                       : QStringLiteral("the token"));
    QString what;
    if (parts.size() == 1)
        what = parts[0];
    else if (parts.size() == 2)
        what = translate(QStringLiteral("%1 and %2")).arg(parts[0], parts[1]);
    else if (parts.size() == 3)
        what = translate(QStringLiteral("%1, %2 and %3")).arg(parts[0], parts[1], parts[2]);
    return what.isEmpty() ? QString() : translate(QStringLiteral("Enter %1 to start FBR invoicing.")).arg(what);
}

} // namespace

FbrModuleCard::FbrModuleCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("fbrModuleCard");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(36, 36);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    QLabel* title = textLabel(translate(QStringLiteral("FBR Digital Invoicing System")), "bodyLarge", this);
    title->setObjectName("fbrModuleTitle");
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    texts->addWidget(title);
    m_badge = new FbrModuleBadge(this);
    m_badge->setObjectName("fbrModuleBadge");
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setWordWrap(true);
    texts->addWidget(m_badge, 0, Qt::AlignLeading);
    m_description = textLabel(QString(), "bodyMedium", this);
    m_description->setObjectName("fbrModuleDescription");
    texts->addWidget(m_description);
    row->addLayout(texts, 1);
    m_switch = new ToggleSwitch(this);
    m_switch->setObjectName("fbrModuleSwitch");
    m_switch->setAccessibleName(translate(QStringLiteral("FBR Digital Invoicing System")));
    row->addWidget(m_switch, 0, Qt::AlignTop);
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool on) { startDetached(toggle(on)); });
    KitTheme::follow(this, [this] { setStyleSheet(fbr_look::cardStyle(objectName())); });
    setStyleSheet(fbr_look::cardStyle(objectName()));
}

QCoro::Task<> FbrModuleCard::toggle(bool on)
{
    QPointer self(this);
    QCoro::Task<bool> saving = FbrScreenSource::current().toggleFbrModule(on);
    const bool saved = co_await std::move(saving);
    // The profile shown is the store's again; the switch follows it, and the refusal is said.
    if (self && !saved)
        SnackBar::show(this, translate(QStringLiteral("Failed to save FBR settings.")), SnackKind::error);
}

void FbrModuleCard::setProfile(const FbrSettingsModel& profile)
{
    const bool on = profile.isEnabled;
    const QList<FbrSetupGap> gaps = profile.setupGaps();
    // Switched on but not yet able to report: every bill stays a normal one, so the card never says active.
    const bool active = on && gaps.isEmpty();
    m_switch->setChecked(on);
    const QColor colour = active ? fbr_look::kGreen : fbr_look::kAmber;
    m_icon->setPixmap(makeIcon(active ? IconKind::cloudUpload : IconKind::cloud, active ? fbr_look::kGreen : QColor(0x9C, 0xA3, 0xAF), 36)
                          .pixmap(36, 36));
    m_badge->setText(translate(!on                    ? QStringLiteral("OFF (NORMAL INVOICES ONLY)")
                               : !active              ? QStringLiteral("SETUP INCOMPLETE (NORMAL INVOICES ONLY)")
                               : profile.isProduction() ? QStringLiteral("ACTIVE (PRODUCTION)")
                                                        : QStringLiteral("ACTIVE (SANDBOX)")));
    fbr_look::paintBadge(m_badge, colour);
    if (on && !active) {
        m_description->setText(fbrGapsSentence(gaps));
        return;
    }
    m_description->setText(translate(on ? QStringLiteral("Digital invoicing is enabled. Both Normal Invoices and FBR Verified "
                                                         "Invoices are accessible.")
                                        : QStringLiteral("Default Mode: Normal Invoices. All invoicing and accounting operates "
                                                         "normally without FBR verification.")));
}

} // namespace tv

#include "moc_fbr_module_card.cpp"
