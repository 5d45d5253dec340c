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
    m_badge = fbr_look::badge(QString(), fbr_look::kGreen, this);
    m_badge->setObjectName("fbrModuleBadge");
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
    m_switch->setChecked(on);
    const QColor colour = on ? fbr_look::kGreen : fbr_look::kAmber;
    m_icon->setPixmap(makeIcon(on ? IconKind::cloudUpload : IconKind::cloud, on ? fbr_look::kGreen : QColor(0x9C, 0xA3, 0xAF), 36)
                          .pixmap(36, 36));
    m_badge->setText(translate(!on                    ? QStringLiteral("OFF (NORMAL INVOICES ONLY)")
                               : profile.isProduction() ? QStringLiteral("ACTIVE (PRODUCTION)")
                                                        : QStringLiteral("ACTIVE (SANDBOX)")));
    fbr_look::paintBadge(m_badge, colour);
    m_description->setText(translate(on ? QStringLiteral("Digital invoicing is enabled. Both Normal Invoices and FBR Verified "
                                                         "Invoices are accessible.")
                                        : QStringLiteral("Default Mode: Normal Invoices. All invoicing and accounting operates "
                                                         "normally without FBR verification.")));
}

} // namespace tv

#include "moc_fbr_module_card.cpp"
