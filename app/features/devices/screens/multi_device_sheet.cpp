/*
 * Puts together the panel for linking and managing devices: one scrolling column holds the main
 * view, the QR generator and the QR scanner, and showView() leaves one of them visible. Data comes
 * in through DeviceSheetActions: its state source announces a change and refreshFromState()
 * rewrites the labels and rebuilds the device tiles from the published state. Clicks go the other
 * way, into dialogs, child sheets or coroutines that await an operation and then report its
 * result, provided the panel still exists. The widgets have to be built before the first refresh,
 * because it writes straight into them.
 */
#include "features/devices/screens/multi_device_sheet.h"

#include "core/offline/sync_engine.h"
#include "core/providers/device_permission_notifier.h"
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/devices/models/device_levels.h"
#include "features/devices/models/device_sheet_texts.h"
#include "features/devices/screens/app_device_sheet_actions.h"
#include "features/devices/screens/device_detail_sheet.h"
#include "features/devices/screens/device_sheet_actions.h"
#include "features/devices/screens/pair_new_device_sheet.h"
#include "features/devices/screens/qr_generator_view.h"
#include "features/devices/screens/qr_scanner_view.h"
#include "features/devices/screens/regenerated_pin_dialog.h"
#include "features/devices/widgets/device_glyph.h"
#include "features/devices/widgets/device_item_tile.h"
#include "features/devices/widgets/device_sheet_look.h"
#include "l10n/translate.h"

#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

// Used for both panel shapes in paintPanel(), so the corners stay the same when the width changes
// the layout.
constexpr double kSheetCorner = 24;

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    // The colour is worked out when the line is made, so a line built earlier keeps the theme it
    // was built under.
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(KitTheme::rgba(DeviceSheetLook::muted(KitTheme::isDark()), 0.3)));
    return line;
}

QLabel* boldLabel(const QString& text, int size, QWidget* parent)
{
    return sheetLabel(text, parent, size, 700);
}

QLabel* mutedLabel(const QString& text, QWidget* parent)
{
    return sheetLabel(text, parent, 12, 400, DeviceSheetLook::muted(KitTheme::isDark()));
}

QLabel* roundGlyph(DeviceGlyph glyph, const QColor& colour, int size, QWidget* parent)
{
    // The glyph is 16 px smaller than its disc, which leaves 8 px on each side: size 44 gives a 28
    // px glyph.
    auto* label = deviceGlyphLabel(glyph, colour, size - 16, parent);
    label->setFixedSize(size, size);
    label->setAlignment(Qt::AlignCenter);
    // A radius of half the fixed size turns the square label into a circle, for example 22 px for
    // size 44. The division is on integers, so pass an even size.
    label->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(KitTheme::rgba(colour, 0.15)).arg(size / 2));
    return label;
}

} // namespace

// The order matters here: the views are built first, then the signals are connected, and only then
// does refreshFromState() fill the labels and lists. The actions are shared with the child views
// and sheets, so they are stored before any of those is made.
MultiDeviceSheet::MultiDeviceSheet(std::shared_ptr<DeviceSheetActions> actions, QWidget* parent)
    : ModalOverlay(parent), m_actions(std::move(actions))
{
    setObjectName("multiDeviceSheet");
    // Closing the panel also destroys it, which is why the coroutines below check a QPointer to it
    // after each wait that leads back to the panel.
    setAttribute(Qt::WA_DeleteOnClose);
    const bool dark = KitTheme::isDark();

    auto* frame = new QVBoxLayout(panel());
    // The top margin of 26 keeps the header clear of the drag handle, which paintPanel() draws
    // from 10 to 14 px below the top edge.
    frame->setContentsMargins(20, 26, 20, 12);
    frame->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(roundGlyph(DeviceGlyph::laptop, KitTheme::colors().primary, 44, panel()));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(boldLabel(translate(QStringLiteral("Multi Devices Sync")), 18, panel()));
    auto* subtitle = sheetLabel(translate(QStringLiteral("Real-time Multi-Device Control & Roles")), panel(), 12, 600, DeviceSheetLook::green());
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    m_salesReport = sheetIconButton(QIcon(deviceGlyphPixmap(DeviceGlyph::chart, KitTheme::colors().primary, 22)),
                                 translate(QStringLiteral("Cashier Daily Sales Report")), panel());
    m_salesReport->setObjectName("salesReportButton");
    header->addWidget(m_salesReport);
    m_close = sheetIconButton(makeIcon(IconKind::close, DeviceSheetLook::text(dark), 22), translate(QStringLiteral("Close")), panel());
    m_close->setObjectName("closeButton");
    header->addWidget(m_close);
    frame->addLayout(header);
    frame->addWidget(divider(panel()));

    // Made without a parent; the scroll area takes ownership in setWidget() below.
    auto* body = new QWidget;
    body->setObjectName("multiDeviceBody");
    m_viewStack = new QVBoxLayout(body);
    m_viewStack->setContentsMargins(0, 4, 4, 12);
    // The main view comes back without a parent as well and gets one when it is added to the
    // body's layout.
    m_main = buildMainView();
    m_generator = new QrGeneratorView(m_actions, body);
    m_scanner = new QrScannerView(m_actions, body);
    for (QWidget* view : {m_main, static_cast<QWidget*>(m_generator), static_cast<QWidget*>(m_scanner)})
        m_viewStack->addWidget(view);
    // Takes up the spare height, so a short view stays at the top instead of being stretched over
    // the panel.
    m_viewStack->addStretch(1);
    auto* scroll = new QScrollArea(panel());
    scroll->setObjectName("multiDeviceScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both the scroll area and its body must be transparent, or they would cover the card colour
    // that paintPanel() fills in.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QWidget#multiDeviceBody { background: transparent; }"));
    scroll->setWidget(body);
    frame->addWidget(scroll, 1);

    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    // No name asks for the report of all cashiers; the detail sheet's request passes the name of
    // one.
    connect(m_salesReport, &QToolButton::clicked, this, [this] { m_actions->showSalesReport(this, std::nullopt); });
    connect(m_generator, &QrGeneratorView::backRequested, this, [this] { showView(View::main); });
    connect(m_scanner, &QrScannerView::cancelled, this, [this] { showView(View::main); });
    connect(m_scanner, &QrScannerView::paired, this, [this](const QString& role, bool cashier) {
        // The window outlives the panel: the message and the route go to it.
        QPointer<QWidget> host = parentWidget();
        // Held in a local because accept() closes the panel, and closing it leads to its deletion;
        // goToPos() then does not depend on the member.
        const auto actions = m_actions;
        accept();
        SnackBar::show(host, DeviceSheetTexts::connectedAs(role), SnackKind::success);
        if (cashier)
            actions->goToPos();
    });

    // The panel is the receiver, so the connection ends with it even if the state source lives on.
    // The direct call that follows is needed because the signal reports only later changes.
    connect(&m_actions->stateSource(), &Notifier::changed, this, &MultiDeviceSheet::refreshFromState);
    refreshFromState();
    showView(View::main);
    // The lists are reloaded each time the panel opens; the first look shows what was published.
    QTimer::singleShot(0, this, [actions = m_actions] { startDetached(actions->refresh()); });
}

MultiDeviceSheet::~MultiDeviceSheet() = default;

// Creates the widgets with mostly empty texts; refreshFromState() and showShopNetwork() fill in
// whatever depends on the state. The sync line is the exception and looks after itself.
QWidget* MultiDeviceSheet::buildMainView()
{
    const bool dark = KitTheme::isDark();
    auto* view = new QWidget;
    view->setObjectName("linkedDevicesView");
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Status card.
    auto* status = deviceCard(view);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(14, 12, 14, 12);
    statusRow->setSpacing(12);
    statusRow->addWidget(roundGlyph(DeviceGlyph::cloud, DeviceSheetLook::green(), 40, status));
    auto* statusLines = new QVBoxLayout;
    statusLines->setSpacing(2);
    // Says so when the server has ended this PC's session: nothing syncs until the next sign-in.
    auto* syncLine = boldLabel(QString(), 14, status);
    syncLine->setObjectName("syncStatusLine");
    syncLine->setWordWrap(true);
    // Captures only the label, and the label is also the context of the connection below, so the
    // callback cannot run after the label is gone. Resetting the style sheet to empty brings back
    // the plain colour once a session is live again.
    const auto showSync = [syncLine] {
        const bool ended = SyncEngine::instance().sessionEnded();
        syncLine->setText(ended ? translate(SyncEngine::kSessionEndedText) : translate(QStringLiteral("Real-time Cloud Sync Active")));
        syncLine->setStyleSheet(ended ? QStringLiteral("color: %1;").arg(KitTheme::colors().error.name()) : QString());
    };
    // Run once by hand, since the signal tells only of changes and the session may already have
    // ended before the panel opened.
    showSync();
    connect(&SyncEngine::instance(), &SyncEngine::sessionEndedChanged, syncLine, showSync);
    statusLines->addWidget(syncLine);
    m_countLine = mutedLabel(QString(), status);
    m_countLine->setObjectName("countLine");
    statusLines->addWidget(m_countLine);
    // Selectable, so the owner can copy it to a counter that types it.
    m_serverLine = mutedLabel(DeviceSheetTexts::shopServerLine(m_actions->shopServer()), status);
    m_serverLine->setObjectName("shopServerLine");
    m_serverLine->setWordWrap(true);
    m_serverLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusLines->addWidget(m_serverLine);
    m_mailLine = mutedLabel(DeviceSheetTexts::shopNetworkNoMail(), status);
    m_mailLine->setObjectName("shopMailLine");
    m_mailLine->setWordWrap(true);
    statusLines->addWidget(m_mailLine);
    // Has no text yet: showShopNetwork() names it after the current state and hides it where it
    // does not apply.
    m_shopNetwork = new KitButton(QString(), ButtonKind::text, status);
    m_shopNetwork->setObjectName("shopNetworkButton");
    statusLines->addWidget(m_shopNetwork, 0, Qt::AlignLeading);
    connect(m_shopNetwork, &QPushButton::clicked, this, &MultiDeviceSheet::askShopNetwork);
    statusRow->addLayout(statusLines, 1);
    auto* spinner = new Spinner(18, status);
    // refreshFromState() shows the spinner while the state says it is loading.
    m_loading = spinner;
    statusRow->addWidget(spinner);
    column->addWidget(status);

    m_pairNew = new KitButton(translate(QStringLiteral("+ Pair New Device (4-Digit PIN)")), ButtonKind::filled, view);
    m_pairNew->setObjectName("pairNewDeviceButton");
    m_pairNew->setIcon(QIcon(deviceGlyphPixmap(DeviceGlyph::dialpad, Qt::white, 20)));
    m_pairNew->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_pairNew);

    // This device.
    auto* current = deviceCard(view);
    current->setObjectName("deviceCard");
    auto* currentRow = new QHBoxLayout(current);
    currentRow->setContentsMargins(14, 12, 14, 12);
    currentRow->setSpacing(12);
    m_thisIcon = roundGlyph(glyphOf(m_actions->thisDeviceKind()), KitTheme::colors().primary, 44, current);
    currentRow->addWidget(m_thisIcon);
    auto* currentLines = new QVBoxLayout;
    currentLines->setSpacing(2);
    m_thisTitle = boldLabel(QString(), 14, current);
    m_thisTitle->setObjectName("thisDeviceTitle");
    currentLines->addWidget(m_thisTitle);
    m_thisRole = mutedLabel(QString(), current);
    m_thisRole->setObjectName("thisDeviceRole");
    currentLines->addWidget(m_thisRole);
    currentRow->addLayout(currentLines, 1);
    auto* online = new QLabel(translate(QStringLiteral("Online")), current);
    online->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 9px; padding: 3px 10px;"
                                         " font-size: 11px; font-weight: 700; }")
                              .arg(DeviceSheetLook::green().name()));
    currentRow->addWidget(online);
    column->addWidget(current);

    // Connected devices.
    auto* sectionRow = new QHBoxLayout;
    sectionRow->setSpacing(4);
    m_connectedHeader = sheetLabel(QString(), view, 12, 800, DeviceSheetLook::muted(dark));
    m_connectedHeader->setObjectName("connectedHeader");
    sectionRow->addWidget(m_connectedHeader, 1);
    m_pairPin = new KitButton(translate(QStringLiteral("+ Pair PIN")), ButtonKind::text, view);
    m_pairPin->setObjectName("pairPinButton");
    sectionRow->addWidget(m_pairPin);
    m_cleanStale = sheetIconButton(makeIcon(IconKind::bin, DeviceSheetLook::muted(dark), 20), translate(QStringLiteral("Clean Stale Sessions")), view);
    m_cleanStale->setObjectName("cleanStaleButton");
    sectionRow->addWidget(m_cleanStale);
    m_refresh = sheetIconButton(makeIcon(IconKind::refresh, DeviceSheetLook::muted(dark), 20), translate(QStringLiteral("Refresh devices")), view);
    m_refresh->setObjectName("refreshDevicesButton");
    sectionRow->addWidget(m_refresh);
    column->addLayout(sectionRow);

    // The list card and the empty card below share one place in the column; refreshFromState()
    // shows exactly one of them, depending on whether there are tiles.
    m_listCard = deviceCard(view);
    m_list = new QVBoxLayout(m_listCard);
    m_list->setContentsMargins(0, 4, 0, 4);
    m_list->setSpacing(0);
    column->addWidget(m_listCard);
    m_emptyCard = deviceCard(view);
    auto* emptyLayout = new QVBoxLayout(m_emptyCard);
    emptyLayout->setContentsMargins(20, 22, 20, 22);
    m_empty = sheetLabel(translate(QStringLiteral("No follower devices paired yet.\nTap \"+ Pair New Device (4-Digit PIN)\" above to connect staff phones.")),
                         m_emptyCard, 12, 400, DeviceSheetLook::muted(dark), Qt::AlignCenter);
    m_empty->setObjectName("emptyDevicesText");
    emptyLayout->addWidget(m_empty);
    column->addWidget(m_emptyCard);

    auto* pairing = new QHBoxLayout;
    pairing->setSpacing(12);
    m_webQr = new KitButton(translate(QStringLiteral("Web QR Code")), ButtonKind::outlined, view);
    m_webQr->setObjectName("webQrButton");
    m_webQr->setIcon(QIcon(deviceGlyphPixmap(DeviceGlyph::qr, KitTheme::colors().primary, 20)));
    m_scanQr = new KitButton(translate(QStringLiteral("Scan QR Code")), ButtonKind::outlined, IconKind::camera, view);
    m_scanQr->setObjectName("scanQrButton");
    // Equal stretch and an expanding width give the two buttons the same share of the row,
    // whatever the length of their translated texts.
    for (KitButton* button : {m_webQr, m_scanQr}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        pairing->addWidget(button, 1);
    }
    column->addLayout(pairing);

    connect(m_pairNew, &QPushButton::clicked, this, &MultiDeviceSheet::openPairNewDevice);
    connect(m_pairPin, &QPushButton::clicked, this, &MultiDeviceSheet::openPairNewDevice);
    connect(m_cleanStale, &QToolButton::clicked, this, [this] { startDetached(cleanStale()); });
    connect(m_refresh, &QToolButton::clicked, this, [this] { startDetached(m_actions->refresh()); });
    connect(m_webQr, &QPushButton::clicked, this, [this] { showView(View::qrGenerator); });
    connect(m_scanQr, &QPushButton::clicked, this, [this] { showView(View::scanner); });
    return view;
}

// Safe to call with the view already shown: visibility is simply set again and the fade is left
// out.
void MultiDeviceSheet::showView(View view)
{
    const bool switched = view != m_view;
    m_view = view;
    // The generator is reset each time another view is chosen, so coming back to it does not
    // continue the earlier visit. Showing the generator itself leaves its contents alone.
    if (view != View::qrGenerator)
        m_generator->reset();
    m_main->setVisible(view == View::main);
    m_generator->setVisible(view == View::qrGenerator);
    m_scanner->setVisible(view == View::scanner);
    // The cast gives the two inner branches a common type; the generator and the scanner are
    // different classes and the conditional needs one.
    if (switched)
        fadeIn(view == View::main ? m_main : view == View::qrGenerator ? static_cast<QWidget*>(m_generator) : m_scanner);
}

void MultiDeviceSheet::fadeIn(QWidget* view)
{
    auto* effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(0);
    // The view takes ownership of the effect and deletes the one it had before.
    view->setGraphicsEffect(effect);
    // The animation is a child of the effect, so starting a new fade on a view that is still
    // fading removes the old animation along with the old effect. The old one therefore cannot
    // finish later and strip the new effect.
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setDuration(kFadeMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Without the effect afterwards: it would repaint the whole view through an offscreen buffer.
    connect(fade, &QPropertyAnimation::finished, view, [view] { view->setGraphicsEffect(nullptr); });
    fade->start();
}

// Needs no flag of its own: fadeIn() puts an effect on a view and the end of the fade takes it
// off, so an effect still in place means a fade is running.
bool MultiDeviceSheet::isFading() const
{
    for (QWidget* view : {m_main, static_cast<QWidget*>(m_generator), static_cast<QWidget*>(m_scanner)})
        if (view->graphicsEffect())
            return true;
    return false;
}

// Runs on every announced change and rebuilds the whole device list rather than comparing it with
// the old one. Tile pointers taken before a call are therefore no longer valid for use after it.
void MultiDeviceSheet::refreshFromState()
{
    const DevicePermissionState& state = m_actions->state();
    const bool owner = state.isOwner;
    const QString thisFingerprint = state.deviceFingerprint.value_or(QString());

    // Counts every session, this device included, while the header over the list counts only the
    // tiles. With three sessions, one of them this device, the two texts are given 3 and 2.
    m_countLine->setText(DeviceSheetTexts::countLine(int(state.allSessions.size())));
    m_loading->setVisible(state.isLoading);
    m_thisTitle->setText(DeviceSheetTexts::thisDeviceTitle(m_actions->activeDeviceDisplayName(), owner));
    m_thisRole->setText(DeviceSheetTexts::thisDeviceRoleLine(state.role, state.isCashier(), int(state.permissionLevel)));
    // These four are for the owner only; scanning a code and refreshing stay available to others,
    // since a device that is to be linked needs the scanner. The casts give the list one element
    // type.
    for (QWidget* control : {static_cast<QWidget*>(m_pairNew), static_cast<QWidget*>(m_pairPin),
                             static_cast<QWidget*>(m_cleanStale), static_cast<QWidget*>(m_webQr)})
        control->setEnabled(owner);
    showShopNetwork();

    // Later, not now: a new state may arrive while one of the rows is still handling a click.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Taking an item out of the layout does not hide its widget, and deletion waits for
            // the event loop, so without this the old rows would show beneath the new ones for a
            // moment.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting it does not delete the widget it held.
        delete item;
    }
    // Drops the pointers to the tiles now waiting for deletion; the emptiness checks below also
    // depend on starting from zero.
    m_tiles.clear();
    for (const QVariantMap& map : state.allSessions) {
        DeviceSessionRow row = DeviceSessionRow::fromRow(map);
        // This device is shown in its own card only.
        if (row.fingerprint == thisFingerprint)
            continue;
        // A divider goes before each tile but the first, so three tiles get two dividers and none
        // hangs at either end.
        if (!m_tiles.isEmpty())
            m_list->addWidget(divider(m_listCard));
        auto* tile = new DeviceItemTile(row, thisFingerprint, owner, m_listCard);
        m_list->addWidget(tile);
        m_tiles.append(tile);
        // The handlers hold their own copy of the row, as the session list they were built from
        // may be replaced by the next state.
        connect(tile, &DeviceItemTile::opened, this, [this, row] { openDeviceDetail(row); });
        connect(tile, &DeviceItemTile::resetPinRequested, this, [this, row] { startDetached(resetPinFromRow(row)); });
        connect(tile, &DeviceItemTile::removeRequested, this, [this, row] { confirmRevoke(row.id, row.name); });
    }
    m_connectedHeader->setText(DeviceSheetTexts::connectedHeader(int(m_tiles.size())));
    m_listCard->setVisible(!m_tiles.isEmpty());
    m_emptyCard->setVisible(m_tiles.isEmpty());
}

// The pattern for the coroutines here: the panel, its host and the actions are copied into locals
// before the wait, because the user may close the panel meanwhile. The shared pointer keeps the
// actions alive until the operation has answered.
QCoro::Task<> MultiDeviceSheet::cleanStale()
{
    QPointer self(this);
    QPointer<QWidget> host = parentWidget();
    const auto actions = m_actions;
    const int removed = co_await actions->cleanStaleSessions();
    if (!self)
        co_return;
    SnackBar::show(host, DeviceSheetTexts::removedStale(removed), SnackKind::info, std::chrono::seconds(2));
}

// The detail sheet reports back through signals, so a removal or new PIN started there takes the
// same path as one started from a tile. Ownership and the match with this device are read from the
// current state, not from when the tile was built.
void MultiDeviceSheet::openDeviceDetail(const DeviceSessionRow& row)
{
    const DevicePermissionState& state = m_actions->state();
    const bool thisDevice = row.fingerprint == state.deviceFingerprint.value_or(QString());
    m_detail = new DeviceDetailSheet(m_actions, row, state.isOwner, thisDevice, this);
    connect(m_detail, &DeviceDetailSheet::salesReportRequested, this,
            [this](const QString& name) { m_actions->showSalesReport(this, name); });
    connect(m_detail, &DeviceDetailSheet::revokeRequested, this,
            &MultiDeviceSheet::confirmRevoke);
    connect(m_detail, &DeviceDetailSheet::pinRegenerated, this, &MultiDeviceSheet::showRegeneratedPin);
    m_detail->open();
}

void MultiDeviceSheet::openPairNewDevice()
{
    m_pairSheet = new PairNewDeviceSheet(m_actions, m_actions->pairingOwnerMobile(), this);
    m_pairSheet->open();
}

// Called by refreshFromState() and on both sides of a switch, so it must work from the current
// state alone and be harmless to repeat.
void MultiDeviceSheet::showShopNetwork()
{
    const bool open = m_actions->shopNetworkOpen();
    m_serverLine->setText(DeviceSheetTexts::shopServerLine(m_actions->shopServer()));
    m_shopNetwork->setText(DeviceSheetTexts::shopNetworkButton(open));
    // The flag, not a one-time disable, keeps the button off during a switch: a state change
    // arriving meanwhile runs through here too and would otherwise enable it again.
    m_shopNetwork->setEnabled(!m_switchingNetwork);
    // Only the owner, and only on the PC that runs the server.
    m_shopNetwork->setVisible(m_actions->state().isOwner && m_actions->runsShopServer());
    // The missing mail setup is mentioned only while the network is open; with it closed the line
    // stays hidden whatever the mail settings are.
    m_mailLine->setVisible(open && !m_actions->shopMailConfigured());
}

void MultiDeviceSheet::askShopNetwork()
{
    // Back to this PC alone takes no question: it shuts the network out.
    if (m_actions->shopNetworkOpen()) {
        startDetached(switchShopNetwork(false));
        return;
    }
    auto* dialog = new AppDialog(DeviceSheetTexts::shopNetworkQuestion(), this);
    dialog->setObjectName("shopNetworkDialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->contentLayout()->addWidget(textLabel(DeviceSheetTexts::shopNetworkExplained(), "bodyMedium", dialog->panel()));
    connect(dialog->addAction(translate(QStringLiteral("Cancel"))), &QPushButton::clicked, dialog, &QDialog::reject);
    KitButton* yes = dialog->addAction(translate(QStringLiteral("Let Them Connect")), ButtonKind::filled);
    yes->setObjectName("shopNetworkYesButton");
    connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
    // open() returns at once, so the answer arrives through this signal. Cancel and closing the
    // dialog end in a rejection and change nothing.
    connect(dialog, &QDialog::accepted, this, [this] { startDetached(switchShopNetwork(true)); });
    m_networkDialog = dialog;
    dialog->open();
}

AppDialog* MultiDeviceSheet::shopNetworkDialog() const
{
    return m_networkDialog;
}

// Serves both directions. The button is locked before the wait, so a second click cannot start
// another switch while the first is under way.
QCoro::Task<> MultiDeviceSheet::switchShopNetwork(bool open)
{
    QPointer self(this);
    QPointer<QWidget> host = parentWidget();
    const auto actions = m_actions;
    m_switchingNetwork = true;
    showShopNetwork();
    const QString refused = co_await actions->setShopNetworkOpen(open);
    if (!self)
        co_return;
    // Has to be cleared before showShopNetwork(), which reads it to decide whether the button is
    // enabled.
    m_switchingNetwork = false;
    showShopNetwork();
    // An empty answer means the server did as asked; otherwise the text is the reason and is
    // translated for the message.
    if (refused.isEmpty())
        SnackBar::show(host, DeviceSheetTexts::shopNetworkDone(open), SnackKind::success);
    else
        SnackBar::show(host, translate(refused), SnackKind::error);
}

// Reached from a tile's remove request and from the detail sheet. It only asks; revoke() does the
// work once the dialog is accepted.
void MultiDeviceSheet::confirmRevoke(const QString& sessionId, const QString& name)
{
    auto* dialog = new AppDialog(DeviceSheetTexts::revokeTitle(name), this);
    dialog->setObjectName("revokeDeviceDialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->contentLayout()->addWidget(
        textLabel(translate(QStringLiteral("This device will immediately lose access and be logged out of your Talvoro business records.")),
                  "bodyMedium", dialog->panel()));
    connect(dialog->addAction(translate(QStringLiteral("Cancel"))), &QPushButton::clicked, dialog, &QDialog::reject);
    KitButton* disconnect = dialog->addAction(translate(QStringLiteral("Disconnect")), ButtonKind::danger);
    disconnect->setObjectName("disconnectButton");
    connect(disconnect, &QPushButton::clicked, dialog, &QDialog::accept);
    // Dismissing the dialog counts as no.
    connect(dialog, &QDialog::accepted, this, [this, sessionId, name] { startDetached(revoke(sessionId, name)); });
    m_revoke = dialog;
    dialog->open();
}

// The texts are taken by value because the coroutine outlasts the dialog whose handler started it;
// references could dangle after the first wait. The tile is not removed here: the list changes
// when a new state is announced.
QCoro::Task<> MultiDeviceSheet::revoke(QString sessionId, QString name)
{
    QPointer self(this);
    QPointer<QWidget> host = parentWidget();
    const auto actions = m_actions;
    const bool revoked = co_await actions->revokeDevice(sessionId);
    if (!self || !revoked)
        co_return;
    SnackBar::show(host, DeviceSheetTexts::disconnected(name), SnackKind::success);
}

// Takes the row by value, so its name and id stay valid even if a refresh deletes the tile that
// asked.
QCoro::Task<> MultiDeviceSheet::resetPinFromRow(DeviceSessionRow row)
{
    QPointer self(this);
    QPointer<QWidget> host = parentWidget();
    const auto actions = m_actions;
    // Read once and used for the request, the role and the dialog, so all three agree. The role is
    // derived from the level, not taken from the row.
    const int level = row.level();
    const std::optional<QString> pin = co_await actions->regeneratePin(row.name, level, DeviceLevels::roleOf(level), row.id);
    // Awaited before the check on the panel, which is fine because only locals are used between
    // the two waits. The number is fetched even when no PIN came back.
    const QString mobile = co_await actions->ownerMobileNumber();
    if (!self)
        co_return;
    // An empty PIN counts as a failure just like none at all, so the dialog never opens without
    // something to show.
    if (!pin || pin->isEmpty()) {
        SnackBar::show(host, translate(QStringLiteral("Could not reset device PIN right now. Please try again.")), SnackKind::error);
        co_return;
    }
    showRegeneratedPin(row.name, mobile, *pin, level);
}

// The common end of both ways to a new PIN: resetPinFromRow() calls it directly and the detail
// sheet through its signal.
void MultiDeviceSheet::showRegeneratedPin(const QString& name, const QString& ownerMobile, const QString& pin, int level)
{
    m_pinDialog = new RegeneratedPinDialog(m_actions, name, ownerMobile, pin, level, this);
    m_pinDialog->open();
}

bool MultiDeviceSheet::wide() const
{
    return width() >= kWideFrom;
}

// Wide overlays get a centred dialog, narrow ones a full-width sheet on the bottom edge. The
// height is 86 % of the overlay, cut to whole pixels: 720 gives 619, so the panel starts at 50
// when centred and at 101 when at the bottom.
QRect MultiDeviceSheet::panelGeometry(const QSize& overlay) const
{
    const int h = int(overlay.height() * 0.86);
    if (overlay.width() >= kWideFrom) {
        // Subtracting 32 leaves at least 16 px free on each side when the overlay is narrower than
        // the full dialog width plus that margin.
        const int w = std::min(kDialogWidth, overlay.width() - 32);
        return QRect((overlay.width() - w) / 2, (overlay.height() - h) / 2, w, h);
    }
    return QRect(0, overlay.height() - h, overlay.width(), h);
}

void MultiDeviceSheet::paintPanel(QPainter& p, const QRectF& box)
{
    const bool dark = KitTheme::isDark();
    QPainterPath shape;
    // Uses the same threshold as panelGeometry(), so the shape switches together with the
    // position. Changing the limit in one place only would give a centred dialog the outline of a
    // bottom sheet, or the reverse.
    if (wide()) {
        shape.addRoundedRect(box, kSheetCorner, kSheetCorner);
    } else {
        shape = BottomSheet::outlineOf(box, kSheetCorner);
    }
    p.setPen(Qt::NoPen);
    p.fillPath(shape, DeviceSheetLook::card(dark));
    // The drag handle.
    QColor handle = DeviceSheetLook::muted(dark);
    handle.setAlphaF(0.5);
    p.setBrush(handle);
    // A bar 40 px wide and 4 px high, centred by starting 20 px left of the middle; the radius of
    // 2 is half its height and rounds the ends fully.
    p.drawRoundedRect(QRectF(box.center().x() - 20, box.top() + 10, 40, 4), 2, 2);
}

DeviceDetailSheet* MultiDeviceSheet::detailSheet() const
{
    return m_detail;
}

PairNewDeviceSheet* MultiDeviceSheet::pairSheet() const
{
    return m_pairSheet;
}

AppDialog* MultiDeviceSheet::revokeDialog() const
{
    return m_revoke;
}

AppDialog* MultiDeviceSheet::pinDialog() const
{
    return m_pinDialog;
}

// Without actions the running application's own are used; tests can pass theirs. The call returns
// while the panel is still open, and the panel deletes itself on closing, so a caller that keeps
// the pointer should hold it in a QPointer.
MultiDeviceSheet* openMultiDeviceSheet(QWidget* host, std::shared_ptr<DeviceSheetActions> actions)
{
    if (!actions)
        actions = std::make_shared<AppDeviceSheetActions>();
    auto* sheet = new MultiDeviceSheet(std::move(actions), host);
    sheet->open();
    return sheet;
}

} // namespace tv

#include "moc_multi_device_sheet.cpp"
