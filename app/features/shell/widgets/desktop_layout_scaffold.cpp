/*
 * Puts a page beside the sidebar and under the header, and takes both away when the window is too
 * narrow or the device is a cashier's. The public constructors end in build(), which makes the
 * parts in a fixed order and finishes with updateMode(), where the choice between framed and bare
 * page is made. Resizes and the frame stores' callback lead back to updateMode(), which also
 * switches the barcode listener. A scanned code goes through handleGlobalScan() to showOutcome(),
 * which answers with a route change, a message or the slip actions.
 */
#include "desktop_layout_scaffold.h"

#include "core/providers/device_permission_notifier.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/widgets/hardware_barcode_listener.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "desktop_header.h"
#include "desktop_sidebar.h"
#include "features/pos/services/bill_preview_extra.h"
#include "features/recycle_bin/widgets/recycle_bin_sheet.h"
#include "features/shell/services/global_scan.h"
#include "frame_actions.h"
#include "frame_watch.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLayoutItem>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {
// Empty until setScannedSlipOpener() assigns through the reference. One object serves all
// scaffolds, so an opener set once also holds for frames built later.
std::function<void(QWidget*, const GlobalScanOutcome&)>& slipOpener()
{
    static std::function<void(QWidget*, const GlobalScanOutcome&)> opener;
    return opener;
}
} // namespace

bool frameSeesCashier()
{
    // The session service is asked only when the first source says no.
    return isCashierProvider() || DeviceSessionService::instance().isCashier();
}

void DesktopLayoutScaffold::setMultiDeviceOpener(std::function<void(QWidget*)> opener)
{
    FrameActions::setMultiDeviceOpener(std::move(opener));
}

void DesktopLayoutScaffold::setScannedSlipOpener(std::function<void(QWidget*, const GlobalScanOutcome&)> opener)
{
    slipOpener() = std::move(opener);
}

DesktopLayoutScaffold::DesktopLayoutScaffold(QString currentRoute, QWidget* parent) : QWidget(parent), m_route(std::move(currentRoute))
{
    // The route is stored by now, before build() runs: the sidebar's constructor and
    // capturesScans() both read it.
    setObjectName("desktopLayoutScaffold");
    setAttribute(Qt::WA_StyledBackground);
}

DesktopLayoutScaffold::DesktopLayoutScaffold(QWidget* child, QString currentRoute, std::optional<QString> title, QWidget* parent)
    : DesktopLayoutScaffold(std::move(currentRoute), parent)
{
    // The page exists already, so the maker ignores the frame; adding it to the laid-out column
    // gives it this widget as parent.
    build([child](QWidget*) { return child; }, std::move(title));
}

DesktopLayoutScaffold::DesktopLayoutScaffold(const std::function<QWidget*(QWidget* frame)>& makeChild, QString currentRoute,
                                             std::optional<QString> title, QWidget* parent)
    : DesktopLayoutScaffold(std::move(currentRoute), parent)
{
    build(makeChild, std::move(title));
}

void DesktopLayoutScaffold::build(const std::function<QWidget*(QWidget* frame)>& makeChild, std::optional<QString> title)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new DesktopSidebar(m_route, this);
    row->addWidget(m_sidebar);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new DesktopHeader(std::move(title), this);
    column->addWidget(m_header);
    // The maker gets a frame whose sidebar() and header() are ready, but child() is still null and
    // the listener is not made yet, so it must not call setCurrentRoute().
    m_child = makeChild(this);
    column->addWidget(m_child, 1);
    row->addLayout(column, 1);
    connect(m_sidebar, &DesktopSidebar::actionRequested, this, [this](SidebarAction a) { act(int(a)); });

    m_listener = new HardwareBarcodeListener(this);
    // The coroutine takes the code by value, so it keeps its own copy after this slot has
    // returned.
    connect(m_listener, &HardwareBarcodeListener::scanned, this, [this](const QString& code) { startDetached(handleGlobalScan(code)); });
    watchFrameStores(this, [this] { refresh(); });
    // Comes last because it uses the sidebar, the header and the listener.
    updateMode();
}

bool DesktopLayoutScaffold::capturesScans() const
{
    // Whole routes are compared, so a longer path that starts with one of these does not match.
    static const QStringList readsScannerItself{QStringLiteral("/pos"), QStringLiteral("/bill_book"), QStringLiteral("/barcode-studio")};
    return m_framed && !readsScannerItself.contains(m_route);
}

void DesktopLayoutScaffold::setCurrentRoute(const QString& route)
{
    // Stored first, since capturesScans() below decides by it.
    m_route = route;
    m_sidebar->setCurrentRoute(route);
    m_listener->setEnabled(capturesScans());
}

void DesktopLayoutScaffold::setTitle(std::optional<QString> title)
{
    m_header->setFixedTitle(std::move(title));
}

QSize DesktopLayoutScaffold::minimumSizeHint() const
{
    QSize least = QWidget::minimumSizeHint();
    // If the layout needs 650 px, 250 of them for the sidebar, and the page alone needs 400, the
    // hint is 400. Asking for 650 would keep the window from shrinking far enough for
    // resizeEvent() to drop the frame.
    if (m_framed)
        least.setWidth(std::min(least.width(), QWidgetItem(m_child).minimumSize().width()));
    return least;
}

void DesktopLayoutScaffold::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMode();
}

void DesktopLayoutScaffold::updateMode()
{
    // A width of 850 is framed and 849 is not; a cashier device is bare at any width.
    const bool framed = width() >= kWideFrom && !frameSeesCashier();
    // m_framed starts false, so a narrow first run would look unchanged; m_modeKnown makes the
    // first call count. That first framedChanged() goes out during construction, so whoever
    // connects afterwards has to read isFramed().
    const bool changed = framed != m_framed || !m_modeKnown;
    m_framed = framed;
    m_modeKnown = true;
    m_sidebar->setVisible(framed);
    m_header->setVisible(framed);
    // Qt hands the focus on when its widget hides, but keeps it there when the page has nothing
    // to take it: a hidden frame button would go on taking the keys.
    if (QWidget* focus = window()->focusWidget(); !framed && focus && (m_sidebar->isAncestorOf(focus) || m_header->isAncestorOf(focus)))
        focus->clearFocus();
    m_listener->setEnabled(capturesScans());
    if (changed) {
        // minimumSizeHint() depends on m_framed, so the surrounding layout has to ask for it
        // again.
        updateGeometry();
        emit framedChanged(framed);
    }
}

void DesktopLayoutScaffold::refresh()
{
    // Both are brought up to date even while hidden, so updateMode() can show them as they are.
    m_sidebar->refresh();
    m_header->refresh();
    updateMode();
}

void DesktopLayoutScaffold::act(int action)
{
    switch (SidebarAction(action)) {
    case SidebarAction::multiDevice:
        FrameActions::openMultiDevice(this);
        break;
    case SidebarAction::recycleBin:
        showRecycleBinSheet(this);
        break;
    case SidebarAction::logout:
        startDetached(FrameActions::confirmLogout(this));
        break;
    case SidebarAction::none:
        break;
    }
}

QCoro::Task<> DesktopLayoutScaffold::handleGlobalScan(QString raw)
{
    // The scaffold can be deleted while the lookup is awaited. The pointer is null then, and
    // nothing after the wait may touch a member before testing it.
    QPointer<DesktopLayoutScaffold> self(this);
    // Named, not a temporary of the awaited call: such temporaries are not safe in a coroutine here.
    std::function<bool()> stillShown = [self] { return !self.isNull(); };
    auto task = resolveGlobalScan(scanCatalogProvider(), raw, std::move(stillShown));
    const GlobalScanOutcome outcome = co_await std::move(task);
    if (!self)
        co_return;
    self->showOutcome(outcome);
}

void DesktopLayoutScaffold::showOutcome(const GlobalScanOutcome& outcome)
{
    using Kind = GlobalScanOutcome::Kind;
    switch (outcome.kind) {
    case Kind::ignored:
        return;
    case Kind::productAdded:
        if (m_route != QLatin1String("/pos"))
            routerProvider().go(QStringLiteral("/pos"));
        // The route change may replace this page, so the message is not tied to this widget.
        SnackBar::show(nullptr, translate(QStringLiteral("Scanned %1 — Added to POS Cart!")).arg(outcome.product->name), SnackKind::success);
        return;
    case Kind::notAdded:
        // A refusal carries its own text; without one the outcome must hold a product, whose name
        // is read below.
        if (!outcome.refusal.isEmpty())
            SnackBar::show(this, outcome.refusal, SnackKind::refused);
        else
            SnackBar::show(this, translate(QStringLiteral("%1 could not be added to the basket.")).arg(outcome.product->name), SnackKind::error);
        return;
    case Kind::notFound: {
        // Copied because the button's callback can run after the outcome is gone.
        const QString code = outcome.code;
        SnackBar::showWithAction(this, translate(QStringLiteral("Scanned \"%1\" — not found in Stock Book or Bill Book.")).arg(code), SnackKind::warning,
                                 translate(QStringLiteral("Add Item")), [code] {
                                     startDetached(routerProvider().push(QStringLiteral("/inventory/add"), QVariantMap{{"initialBarcode", code}}));
                                 });
        return;
    }
    case Kind::slip:
        // The opener takes precedence whether or not the bill was found. With neither opener nor
        // invoice the outcome must hold a token, as its bill number is shown.
        if (auto& open = slipOpener()) {
            open(this, outcome);
        } else if (outcome.invoice) {
            startDetached(routerProvider().push(QStringLiteral("/bill_preview"), buildBillPreviewExtra(*outcome.invoice)));
        } else {
            SnackBar::show(this, translate(QStringLiteral("Slip of bill %1 — not in this PC's Bill Book.")).arg(outcome.token->invoiceNumber),
                           SnackKind::info);
        }
        return;
    }
}

} // namespace tv

#include "moc_desktop_layout_scaffold.cpp"
