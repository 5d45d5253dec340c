/*
 * Builds the sheet for one device and carries out the changes its owner makes there. A single
 * flag, true for an owner looking at another device, decides which controls exist or are enabled,
 * and the handlers check it again. A role change shows at once and is undone if the request fails;
 * a sync change is sent without waiting. Revoking, the sales report and a new PIN close this sheet
 * first and are then handed on by signal. The sheet is deleted on closing, so code that resumes
 * after a request must check that it still exists.
 */
#include "features/devices/screens/device_detail_sheet.h"

#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/toggle_switch.h"
#include "features/devices/models/device_levels.h"
#include "features/devices/models/device_sheet_texts.h"
#include "features/devices/screens/device_sheet_actions.h"
#include "features/devices/widgets/device_glyph.h"
#include "features/devices/widgets/device_sheet_look.h"
#include "features/devices/widgets/level_option_row.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

namespace tv {

// The level and sync state are read from m_row, not from the moved-from parameter, so m_row has to
// be declared before them. level() is used instead of the stored number: a cashier stored with 2
// opens with row 5 selected.
DeviceDetailSheet::DeviceDetailSheet(std::shared_ptr<DeviceSheetActions> actions, DeviceSessionRow row, bool isOwner,
                                     bool isThisDevice, QWidget* parent)
    : BottomSheet(parent), m_actions(std::move(actions)), m_row(std::move(row)), m_ownerControls(isOwner && !isThisDevice),
      m_level(m_row.level()), m_autoSync(m_row.autoSync)
{
    setObjectName("deviceDetailSheet");
    // Closing destroys the sheet, which is why the coroutines below hold a QPointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    const bool dark = KitTheme::isDark();
    auto* content = contentLayout();
    content->setSpacing(10);

    auto* icon = deviceGlyphLabel(glyphOf(m_row.kind), KitTheme::colors().primary, 56, panel());
    content->addWidget(icon, 0, Qt::AlignHCenter);
    m_name = new QLabel(m_row.name, panel());
    m_name->setObjectName("deviceName");
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(true);
    m_name->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 800;"));
    content->addWidget(m_name);
    // Worked out once on opening; the text does not age while the sheet stays open.
    m_lastActive = new QLabel(formatLastActive(m_row.lastActiveAt, Clock::instance().now()), panel());
    m_lastActive->setAlignment(Qt::AlignCenter);
    m_lastActive->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(DeviceSheetLook::muted(dark).name()));
    content->addWidget(m_lastActive);

    auto* syncRow = new QHBoxLayout;
    syncRow->setSpacing(10);
    syncRow->addWidget(deviceGlyphLabel(DeviceGlyph::sync, KitTheme::colors().primary, 22, panel()));
    m_autoSyncLabel = sheetLabel(QString(), panel(), 13, 700);
    syncRow->addWidget(m_autoSyncLabel, 1);
    m_switch = new ToggleSwitch(panel());
    m_switch->setObjectName("autoSyncSwitch");
    m_switch->setCheckable(true);
    // Set before the toggled signal is connected further down; otherwise opening the sheet would
    // itself send a sync request.
    m_switch->setChecked(m_autoSync);
    m_switch->setEnabled(m_ownerControls);
    syncRow->addWidget(m_switch);
    content->addLayout(syncRow);
    m_autoSyncLabel->setText(DeviceSheetTexts::autoSyncLabel(m_autoSync));

    content->addWidget(sheetLabel(translate(QStringLiteral("Assign Role")), panel(), 14, 800));
    auto* line = new QFrame(panel());
    line->setFrameShape(QFrame::HLine);
    content->addWidget(line);
    for (const DeviceLevelOption& option : DeviceLevels::options()) {
        auto* levelRow = new LevelOptionRow(option.level, translate(option.title), panel());
        // Without owner controls the rows are still listed, so the present level can be read but
        // not changed.
        levelRow->setEnabled(m_ownerControls);
        content->addWidget(levelRow);
        m_levelRows.append(levelRow);
        // The level is captured by value, as the loop variable is gone by the time of the click.
        connect(levelRow, &QAbstractButton::clicked, this, [this, level = option.level] { startDetached(chooseLevel(level)); });
    }
    showLevel(m_level);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Offered to everyone, unlike the reset and revoke buttons, which are created only with owner
    // controls.
    m_sales = new KitButton(translate(QStringLiteral("Today's Sales")), ButtonKind::outlined, panel());
    m_sales->setIcon(QIcon(deviceGlyphPixmap(DeviceGlyph::chart, KitTheme::colors().primary, 18)));
    m_sales->setObjectName("todaysSalesButton");
    m_sales->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons->addWidget(m_sales, 1);
    if (m_ownerControls) {
        m_resetPin = new KitButton(translate(QStringLiteral("Forgot / Reset PIN")), ButtonKind::outlined, panel());
        m_resetPin->setIcon(QIcon(deviceGlyphPixmap(DeviceGlyph::key, KitTheme::colors().primary, 18)));
        m_resetPin->setObjectName("detailResetPinButton");
        m_resetPin->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(m_resetPin, 1);
        connect(m_resetPin, &QPushButton::clicked, this, [this] { startDetached(resetPin()); });
    }
    content->addLayout(buttons);
    if (m_ownerControls) {
        // A row that does not say whether it is active counts as active here, so the wording is to
        // log out rather than to remove.
        m_revoke = new KitButton(buttonText(m_row.activeInDetail() ? translate(QStringLiteral("Logout & Disconnect Device"))
                                                                   : translate(QStringLiteral("Remove Device Permanently"))),
                                 ButtonKind::outlined, IconKind::logout, panel());
        m_revoke->setObjectName("revokeDeviceButton");
        m_revoke->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const QColor red = DeviceSheetLook::red();
        m_revoke->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1.5px solid %1; }").arg(red.name()));
        content->addWidget(m_revoke);
        connect(m_revoke, &QPushButton::clicked, this, [this] {
            // Copied before accept() starts closing the sheet, so the signal does not depend on
            // the row afterwards.
            const QString id = m_row.id;
            const QString name = m_row.name;
            accept();
            emit revokeRequested(id, name);
        });
    }

    // Connected after the initial state is set, so only later changes reach setAutoSync().
    connect(m_switch, &QAbstractButton::toggled, this, &DeviceDetailSheet::setAutoSync);
    connect(m_sales, &QPushButton::clicked, this, [this] {
        const QString name = m_row.name;
        accept();
        emit salesReportRequested(name);
    });
}

void DeviceDetailSheet::showLevel(int level)
{
    m_level = level;
    // Each row is set, selected or not, so one pass both marks the new level and clears the old. A
    // level outside the list, such as 0, leaves no row selected.
    for (LevelOptionRow* row : m_levelRows)
        row->setSelected(row->level() == level);
}

QCoro::Task<> DeviceDetailSheet::chooseLevel(int level)
{
    if (!m_ownerControls)
        co_return;
    QPointer self(this);
    // The message is shown on the parent, since the sheet is closing by then; the pointer turns
    // null if the parent goes away during the request.
    QPointer<QWidget> host = parentWidget();
    // Kept for the way back: going from 2 to 4 selects row 4 at once, and a failed request selects
    // row 2 again.
    const int before = m_level;
    // The radio moves before the request.
    showLevel(level);
    // A copy of the shared pointer keeps the actions alive through the request even if the sheet
    // is deleted meanwhile.
    const auto actions = m_actions;
    const bool updated = co_await actions->updateDeviceRole(m_row.id, DeviceLevels::roleOf(level), level);
    // Once the sheet has been closed, the result is no longer reported; the request itself is not
    // cancelled.
    if (!self)
        co_return;
    if (updated) {
        accept();
        SnackBar::show(host, DeviceSheetTexts::updatedRole(level), SnackKind::success);
        co_return;
    }
    showLevel(before);
    SnackBar::show(host, translate(QStringLiteral("Could not update device role. Please check connection and try again.")), SnackKind::error);
}

void DeviceDetailSheet::setAutoSync(bool on)
{
    if (!m_ownerControls)
        return;
    // The local state and label change before the request is started, so they follow the switch
    // without delay.
    m_autoSync = on;
    m_autoSyncLabel->setText(DeviceSheetTexts::autoSyncLabel(on));
    // The answer is not shown: the switch stays where the owner put it.
    startDetached(m_actions->setDeviceAutoSync(m_row.id, on));
}

QCoro::Task<> DeviceDetailSheet::resetPin()
{
    if (!m_ownerControls)
        co_return;
    QPointer self(this);
    const auto actions = m_actions;
    // Name and level are copied so that the request and the later signal describe the same access,
    // even if another row is picked while waiting.
    const QString name = m_row.name;
    const int level = m_level;
    // The role is derived from the level, not taken from the row: a device paired as "manager" at
    // level 3 is sent as "editor".
    const std::optional<QString> pin = co_await actions->regeneratePin(name, level, DeviceLevels::roleOf(level), m_row.id);
    // Uses only locals, as the sheet may already be gone after the first wait; that is why one
    // check after both requests is enough.
    const QString mobile = co_await actions->ownerMobileNumber();
    if (!self)
        co_return;
    accept();
    // No value and an empty PIN both count as failure. The sheet closes either way, leaving the
    // listener to show the new PIN or the parent to show the error.
    if (pin && !pin->isEmpty())
        emit pinRegenerated(name, mobile, *pin, level);
    else
        SnackBar::show(parentWidget(), translate(QStringLiteral("Could not reset device PIN right now. Please try again.")), SnackKind::error);
}

} // namespace tv

#include "moc_device_detail_sheet.cpp"
