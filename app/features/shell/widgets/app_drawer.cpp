/*
 * Builds the navigation drawer from the entries of drawerEntries() and carries out the one that is
 * clicked. The constructor makes a fixed head and a scrolling list with one button per entry. A
 * click closes the drawer first and then starts runEntry() as a detached coroutine, which works on
 * the page underneath and needs nothing from the drawer itself. Geometry and background come from
 * the two overrides at the end.
 */
#include "app_drawer.h"

#include "core/offline/sync_engine.h"
#include "core/routing/router_provider.h"
#include "core/theme/app_theme.h"
#include "core/utils/async.h"
#include "core/utils/talvoro_logo.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "features/shell/services/backup_push.h"
#include "frame_actions.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {
constexpr auto kToast = std::chrono::seconds(2);

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgba(148, 163, 184, 0.35);"));
    return line;
}
} // namespace

AppDrawer::AppDrawer(QWidget* parent) : ModalOverlay(parent)
{
    setObjectName("appDrawer");
    const bool dark = KitTheme::isDark();
    const QString ink = dark ? QStringLiteral("#F1F5F9") : QStringLiteral("#0F172A");
    auto* column = new QVBoxLayout(panel());
    column->setContentsMargins(0, 20, 0, 12);
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(20, 0, 20, 12);
    auto* logo = new QLabel(panel());
    logo->setPixmap(QPixmap::fromImage(talvoroLogo()).scaled(44, 44, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    head->addWidget(logo);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    auto* name = new QLabel(QStringLiteral("Talvoro"), panel());
    name->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: 800;").arg(ink));
    auto* version = new QLabel(translate(QStringLiteral("Version: ")) + QStringLiteral("9.5.0"), panel());
    version->setStyleSheet(QStringLiteral("color: #94A3B8; font-size: 11px;"));
    names->addWidget(name);
    names->addWidget(version);
    head->addLayout(names, 1);
    column->addLayout(head);
    column->addWidget(divider(panel()));

    auto* list = new QWidget(panel());
    // The list and the scroll area are both transparent, so the background filled by paintPanel()
    // shows through them.
    list->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(8, 4, 8, 4);
    rows->setSpacing(0);
    // An entry may bring a divider, a heading, both or neither; they are added in that order above
    // its own button.
    for (const DrawerEntry& e : drawerEntries()) {
        if (e.dividerBefore)
            rows->addWidget(divider(list));
        if (!e.heading.isEmpty()) {
            auto* h = new QLabel(translate(e.heading), list);
            h->setStyleSheet(QStringLiteral("color: #94A3B8; font-size: 10px; font-weight: 700; letter-spacing: 2px; padding: 12px 12px 4px 12px;"));
            rows->addWidget(h);
        }
        const QString label = translate(e.label);
        // Qt reads a single & in button text as a shortcut marker, so it is doubled to appear as
        // written: "A & B" is passed as "A && B". The replacement works on a copy and leaves label
        // as it was.
        auto* b = new QPushButton(makeIcon(e.icon, QColor::fromRgba(kPrimaryColor), 20), QStringLiteral("   ") + QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")), list);
        // Keeps the untranslated label, so row() finds the same button in whatever language the
        // drawer is shown.
        b->setProperty("tvDrawerLabel", e.label);
        b->setCursor(Qt::PointingHandCursor);
        b->setIconSize(QSize(20, 20));
        b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 9px 12px; border: none; border-radius: 8px;"
                                        " background: transparent; color: %1; font-size: 14px; }"
                                        "QPushButton:hover { background: rgba(59, 130, 246, 0.10); }")
                             .arg(ink));
        // The entry is captured by value, because the loop's reference is gone by the time of a
        // click.
        connect(b, &QPushButton::clicked, this, [this, e] {
            // Fetched before accept(), while the drawer certainly still exists. The action
            // outlives the drawer, so it is given the parent page rather than the drawer.
            QPointer<QWidget> context = parentWidget();
            // Every row closes the drawer before it acts.
            accept();
            startDetached(runEntry(context, e));
        });
        m_rows.append(b);
        rows->addWidget(b);
    }
    // Takes up the height left over, so a short list stays at the top instead of spreading out.
    rows->addStretch(1);
    auto* scroll = new QScrollArea(panel());
    scroll->setWidget(list);
    // Lets the list follow the width of the scroll area; only the rows scroll, while the head
    // stays in place.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    column->addWidget(scroll, 1);
}

AppDrawer* AppDrawer::open(QWidget* context)
{
    auto* drawer = new AppDrawer(context);
    // The drawer deletes itself once closed, so a caller must not use the returned pointer after
    // that.
    drawer->setAttribute(Qt::WA_DeleteOnClose);
    drawer->ModalOverlay::open();
    return drawer;
}

// Expects the untranslated label of the entry and returns nullptr when no row carries it. With
// equal labels the first row wins.
QPushButton* AppDrawer::row(const QString& label) const
{
    for (QPushButton* b : m_rows)
        if (b->property("tvDrawerLabel").toString() == label)
            return b;
    return nullptr;
}

// The entry is taken by value so that the coroutine keeps its own copy while it is suspended; the
// button's lambda may be destroyed with the drawer in the meantime.
QCoro::Task<> AppDrawer::runEntry(QWidget* context, DrawerEntry entry)
{
    // Becomes null if the page is destroyed during a wait, so the message after the backup is
    // never given a dangling pointer.
    QPointer<QWidget> shown(context);
    switch (entry.action) {
    case DrawerAction::navigate:
        // On top of the opening page, so Back returns to it.
        co_await routerProvider().push(entry.route);
        co_return;
    case DrawerAction::changeBusiness:
        FrameActions::openBusinessSheet(shown);
        co_return;
    case DrawerAction::backup: {
        SnackBar::show(shown, translate(QStringLiteral("Backing up your data to the cloud...")), SnackKind::info);
        const BackupPushOutcome outcome = co_await pushBackupNow(SyncEngine::instance());
        // The message comes from the outcome itself, and every kind other than synced is shown as
        // a warning, so success is claimed only for a finished sync.
        SnackBar::show(shown, outcome.message(),
                       outcome.kind == BackupPushOutcome::Kind::synced ? SnackKind::success : SnackKind::warning);
        co_return;
    }
    case DrawerAction::shareApp:
        SnackBar::show(shown, translate(QStringLiteral("Sharing app link...")), SnackKind::info, kToast);
        co_return;
    case DrawerAction::rateApp:
        SnackBar::show(shown, translate(QStringLiteral("Opening Play Store...")), SnackKind::info, kToast);
        co_return;
    }
}

QRect AppDrawer::panelGeometry(const QSize& overlay) const
{
    // Leaves at least 40 pixels of the page visible beside the panel: an overlay 360 wide gets the
    // full 300, one 320 wide gets 280. Read right to left, the 360 case starts at x = 60.
    const int w = std::min(kWidth, overlay.width() - 40);
    // From the reading direction's leading edge.
    const int x = layoutDirection() == Qt::RightToLeft ? overlay.width() - w : 0;
    return QRect(x, 0, w, overlay.height());
}

void AppDrawer::paintPanel(QPainter& p, const QRectF& box)
{
    // Asks for the theme at every paint, so the background follows the current one.
    p.fillRect(box, KitTheme::isDark() ? QColor(0x11, 0x18, 0x27) : QColor(Qt::white));
}

} // namespace tv

#include "moc_app_drawer.cpp"
