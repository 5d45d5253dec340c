/*
 * Builds one clickable row from a device session and reports clicks through signals, leaving the
 * action itself to whoever listens. The constructor decides which trailing part the row gets, two
 * owner buttons or a chevron, and that choice stays for the row's lifetime. The name is the one
 * part that changes afterwards: an event filter on its label cuts the text again whenever the
 * label is resized.
 */
#include "features/devices/widgets/device_item_tile.h"

#include "core/utils/clock.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/devices/models/device_levels.h"
#include "features/devices/widgets/device_glyph.h"
#include "features/devices/widgets/device_sheet_look.h"
#include "l10n/translate.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

QLabel* stateBadge(bool active, QWidget* parent)
{
    const QColor colour = active ? DeviceSheetLook::green() : DeviceSheetLook::red();
    auto* badge = new QLabel(active ? translate(QStringLiteral("Active")) : translate(QStringLiteral("Logged out")), parent);
    // The two-argument form of arg fills both places in one pass. The background is the text
    // colour at 0.14 opacity, so one colour choice sets the whole badge.
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 2px 8px;"
                                        " font-size: 11px; font-weight: 700; }")
                             .arg(colour.name(), KitTheme::rgba(colour, 0.14)));
    return badge;
}

} // namespace

// The initialisers rely on the members' declaration order: m_row first, then m_thisDevice, then
// m_ownerControls. The fingerprint is read from m_row because row has already been moved from. An
// owner's own device gets no controls, so it cannot be removed from its own list here.
DeviceItemTile::DeviceItemTile(DeviceSessionRow row, const QString& thisFingerprint, bool isOwner, QWidget* parent)
    : QFrame(parent), m_row(std::move(row)), m_thisDevice(m_row.fingerprint == thisFingerprint),
      m_ownerControls(isOwner && !m_thisDevice)
{
    setObjectName("deviceItemTile");
    setCursor(Qt::PointingHandCursor);
    const bool dark = KitTheme::isDark();
    const bool active = m_row.activeInList();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 8, 10);
    layout->setSpacing(12);
    layout->addWidget(deviceGlyphLabel(glyphOf(m_row.kind), active ? KitTheme::colors().primary : DeviceSheetLook::muted(dark), 28, this));

    auto* lines = new QVBoxLayout;
    lines->setSpacing(3);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    m_name = sheetLabel(QString(), this, 14, 700);
    m_name->setWordWrap(false);
    // Ignored lets the layout set the width without regard to the text. A long name then cannot
    // push the badge out, and changing the text while handling a resize does not ask for a new
    // width.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->installEventFilter(this);
    top->addWidget(m_name, 1);
    m_badge = stateBadge(active, this);
    top->addWidget(m_badge);
    lines->addLayout(top);
    // The activity text is worked out against the clock once, at construction, so a row must be
    // rebuilt to show a newer one.
    m_detail = sheetLabel(formatLastActive(m_row.lastActiveAt, Clock::instance().now()) + QStringLiteral(" • ")
                              + translate(DeviceLevels::title(m_row.level())),
                          this, 12, 400, DeviceSheetLook::muted(dark));
    lines->addWidget(m_detail);
    layout->addLayout(lines, 1);

    if (m_ownerControls) {
        m_resetPin = sheetIconButton(QIcon(deviceGlyphPixmap(DeviceGlyph::key, QColor(0xF5, 0x9E, 0x0B), 22)),
                                    translate(QStringLiteral("Forgot / Reset PIN")), this);
        m_resetPin->setObjectName("resetPinButton");
        m_remove = sheetIconButton(makeIcon(IconKind::bin, DeviceSheetLook::red(), 22), translate(QStringLiteral("Remove Device")), this);
        m_remove->setObjectName("removeDeviceButton");
        layout->addWidget(m_resetPin);
        layout->addWidget(m_remove);
        connect(m_resetPin, &QToolButton::clicked, this, &DeviceItemTile::resetPinRequested);
        connect(m_remove, &QToolButton::clicked, this, &DeviceItemTile::removeRequested);
    } else {
        auto* chevron = deviceGlyphLabel(DeviceGlyph::chevron, DeviceSheetLook::muted(dark), 20, this);
        chevron->setObjectName("chevron");
        layout->addWidget(chevron);
    }
    // Needs m_name and m_thisDevice set. The label has not been laid out yet, so this is a first
    // text that the resize event later corrects.
    elideName();
}

void DeviceItemTile::elideName()
{
    const QString suffix = m_thisDevice ? QStringLiteral(" (") + translate(QStringLiteral("This Device")) + u')' : QString();
    // The floor of 40 keeps a usable width for very narrow labels: a label 25 pixels wide is cut
    // as if it had 40. The tooltip keeps the full name for when the visible one is shortened.
    const int room = qMax(40, m_name->width());
    m_name->setText(m_name->fontMetrics().elidedText(m_row.name + suffix, Qt::ElideRight, room));
    m_name->setToolTip(m_row.name);
}

bool DeviceItemTile::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name && event->type() == QEvent::Resize)
        elideName();
    // The resize is only observed; passing it on lets the label handle it as usual.
    return QFrame::eventFilter(watched, event);
}

void DeviceItemTile::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the row and released outside does not open it. The two tool buttons
    // handle their own mouse events, so clicking them does not count as opening.
    const bool open = event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    QFrame::mouseReleaseEvent(event);
    // Emitted last and decided beforehand, so no member is touched after listeners have run.
    if (open)
        emit opened();
}

} // namespace tv

#include "moc_device_item_tile.cpp"
