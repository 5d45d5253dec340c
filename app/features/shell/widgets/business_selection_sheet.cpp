/*
 * Shows the owner's businesses as a sheet of tiles and acts on the one picked. The constructor
 * builds the fixed frame once, while refresh() throws the tiles away and builds them again from
 * businessProvider() each time that notifier reports a change. A click on a tile goes to
 * chooseBusiness(); its menu button or a context menu event goes to showOptions(), which leads on
 * to editing, switching or confirmDelete(). The methods that wait are coroutines, and the sheet
 * can be closed and deleted meanwhile, so they hold QPointers and test them after each wait before
 * touching a widget.
 */
#include "business_selection_sheet.h"

#include "business_edit_dialog.h"
#include "core/providers/signed_in_user_notifier.h"
#include "core/routing/router_provider.h"
#include "core/services/entity_media_service.h"
#include "core/theme/app_theme.h"
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/spinner.h"
#include "features/business/services/business_logo_storage.h"
#include "features/business/state/business_notifier.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <memory>

namespace tv {

namespace {

// Background and foreground pairs for the tile avatars. The list is built on the first call and
// then shared, so the returned reference stays valid.
const QList<std::pair<QColor, QColor>>& avatarColours()
{
    static const QList<std::pair<QColor, QColor>> pairs{
        {QColor(0x1E, 0x3A, 0x8A), QColor(0x93, 0xC5, 0xFD)}, {QColor(0x14, 0x53, 0x2D), QColor(0x86, 0xEF, 0xAC)},
        {QColor(0x7C, 0x2D, 0x12), QColor(0xFD, 0xBA, 0x74)}, {QColor(0x58, 0x1C, 0x87), QColor(0xD8, 0xB4, 0xFE)},
        {QColor(0x83, 0x18, 0x43), QColor(0xF9, 0xA8, 0xD4)}, {QColor(0x13, 0x4E, 0x4A), QColor(0x5E, 0xEA, 0xD4)},
    };
    return pairs;
}

// Runs fn when the widget is clicked (released inside it).
class TileClicks : public QObject {
public:
    // The tile is the parent of this object, so the filter and the two callbacks it holds are
    // destroyed with the tile and nobody has to keep the pointer.
    TileClicks(QWidget* tile, std::function<void()> click, std::function<void()> longPress)
        : QObject(tile), m_click(std::move(click)), m_long(std::move(longPress))
    {
        tile->installEventFilter(this);
    }

protected:
    // Returning true ends the event here, so neither the tile nor its parents handle it again;
    // false lets other events take their usual way.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            m_click();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            m_long();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_click;
    std::function<void()> m_long;
};

} // namespace

// m_count and m_list must exist before the first refresh(), which writes to both, so that call
// comes after the layout is complete.
BusinessSelectionSheet::BusinessSelectionSheet(QWidget* parent) : BottomSheet(parent)
{
    setObjectName("businessSelectionSheet");
    setAlwaysDark(true);
    auto* head = new QHBoxLayout;
    auto* back = new QToolButton(panel());
    back->setObjectName("businessSheetBack");
    back->setIcon(makeIcon(IconKind::back, Qt::white));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, &QDialog::reject);
    head->addWidget(back);
    auto* title = new QLabel(translate(QStringLiteral("Select Business")), panel());
    title->setStyleSheet(QStringLiteral("color: white; font-size: 18px; font-weight: 800;"));
    head->addWidget(title, 1);
    m_count = new QLabel(panel());
    m_count->setObjectName("businessCount");
    m_count->setStyleSheet(QStringLiteral("color: white; background: rgba(255,255,255,0.12); border-radius: 10px; padding: 2px 10px; font-size: 11px;"));
    head->addWidget(m_count);
    contentLayout()->addLayout(head);

    auto* list = new QWidget(panel());
    list->setStyleSheet(QStringLiteral("background: transparent;"));
    // Only this inner layout is emptied and refilled by refresh(); the head and the add button
    // stay outside it.
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    auto* scroll = new QScrollArea(panel());
    scroll->setWidget(list);
    // Lets the inner widget follow the width of the scroll area and grow with its tiles, instead
    // of keeping the size it had when it was still empty.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The stretch gives the list the height left over, which keeps the add button at the bottom
    // however few tiles there are.
    contentLayout()->addWidget(scroll, 1);

    m_add = new KitButton(translate(QStringLiteral("Add New Business")), ButtonKind::filled, IconKind::store, panel());
    m_add->setObjectName("addNewBusinessButton");
    connect(m_add, &QPushButton::clicked, this, [this] { startDetached(openAddBusiness()); });
    contentLayout()->addWidget(m_add);

    // The sheet is the receiver, so the connection ends with it and a late change from the
    // provider cannot reach a deleted sheet.
    connect(&businessProvider(), &Notifier::changed, this, &BusinessSelectionSheet::refresh);
    // Draws what the provider already holds. The load queued below starts from the event loop,
    // after the constructor has returned, and is dropped if the sheet is gone by then.
    refresh();
    // Each opening reads the list afresh.
    QTimer::singleShot(0, this, [] { startDetached(businessProvider().loadBusinesses()); });
}

// The sheet deletes itself when closed, so a caller that keeps the returned pointer for longer
// needs a QPointer.
BusinessSelectionSheet* BusinessSelectionSheet::show(QWidget* context)
{
    auto* sheet = new BusinessSelectionSheet(context);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

// Centred, no wider than kMaxWidth and resting on the bottom edge with 85 % of the height. The
// cast cuts the fraction: an overlay 801 high gives 680.85, so the panel is 680 high and starts at
// y = 121.
QRect BusinessSelectionSheet::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(overlay.width(), kMaxWidth);
    const int h = int(overlay.height() * 0.85);
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

// Compares the id that buildTile() stored on the tile as a property. Gives nullptr for an unknown
// id, and for every id while the spinner is up, since there are no tiles then.
QWidget* BusinessSelectionSheet::tileFor(const QString& businessId) const
{
    for (QWidget* t : m_tiles)
        if (t->property("tvBusinessId").toString() == businessId)
            return t;
    return nullptr;
}

void BusinessSelectionSheet::refresh()
{
    // takeAt() hands the layout item over to the caller, hence the delete. The widget is not owned
    // by its item and has to be removed separately; the stretch at the end has no widget at all.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        // Deleted later, not at once: a rebuild may be set off by a click on one of these tiles,
        // whose event handler is then still running.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // Emptied together with the layout, so that tiles() and tileFor() do not hand out a tile that
    // is waiting to be deleted.
    m_tiles.clear();
    const BusinessState& s = businessProvider().state();
    m_count->setVisible(!s.businesses.isEmpty());
    m_count->setText(QString::number(s.businesses.size()));
    // Loading comes first: the spinner replaces the tiles even when businesses are already known,
    // while the count above still shows how many.
    if (s.isLoading) {
        auto* spinner = new Spinner(32, panel());
        spinner->setObjectName("businessSheetSpinner");
        m_list->addWidget(spinner, 0, Qt::AlignCenter);
    } else if (s.businesses.isEmpty()) {
        auto* empty = new QLabel(translate(QStringLiteral("No business found\nTap \"Add New Business\" to get started")), panel());
        empty->setObjectName("businessSheetEmpty");
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet(QStringLiteral("color: #94A3B8; font-size: 14px; padding: 40px;"));
        m_list->addWidget(empty);
    } else {
        for (int i = 0; i < s.businesses.size(); ++i) {
            const Business& b = s.businesses[i];
            QWidget* tile = buildTile(b, i, s.activeBusinessId == b.id);
            m_tiles.append(tile);
            m_list->addWidget(tile);
        }
    }
    // Takes up the spare height so that a short list stays at the top.
    m_list->addStretch(1);
}

// Builds one tile from the business and its place in the list. The position decides the avatar's
// colours and whether the owner's picture may stand in for a logo.
QWidget* BusinessSelectionSheet::buildTile(const Business& business, int position, bool active)
{
    auto* tile = new QFrame(panel());
    tile->setObjectName("businessTile");
    tile->setProperty("tvBusinessId", business.id);
    tile->setProperty("tvActive", active);
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setCursor(Qt::PointingHandCursor);
    // The rule names the tile's id, so the border and background are not repeated on the labels
    // inside it.
    tile->setStyleSheet(active ? QStringLiteral("#businessTile { background: rgba(95, 90, 246, 0.22); border: 2px solid #5F5AF6; border-radius: 14px; }")
                               : QStringLiteral("#businessTile { background: rgba(255, 255, 255, 0.05); border: 1px solid rgba(255,255,255,0.08); border-radius: 14px; }"));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 10, 8, 10);

    // The device's copy of the logo, else its address; the first business without either shows
    // the owner's picture unless its logo was taken away on purpose.
    auto& logos = BusinessLogoStorage::instance();
    std::optional<QString> picture;
    if (auto kept = logos.getLogo(business.id); kept && !kept->isEmpty())
        picture = kept;
    else if (business.logoUrl && !business.logoUrl->isEmpty())
        picture = business.logoUrl;
    // Filled only if no logo was found, so a tile with its own logo hands the avatar an empty
    // fallback. A path made of spaces counts as no picture.
    std::optional<QString> ownerPicture;
    if (!picture && position == 0 && !logos.isClearedSync(business.id))
        if (const auto& user = signedInUserProvider().state(); user && user->profilePicPath && !user->profilePicPath->trimmed().isEmpty())
            ownerPicture = user->profilePicPath->trimmed();
    // The colours repeat once the pairs run out: with six pairs, position 7 gives 7 % 6 = 1, the
    // second pair.
    const auto& colours = avatarColours()[position % avatarColours().size()];
    EntityAvatar::Params p;
    p.photoUrl = picture ? picture : ownerPicture;
    p.fallbackUrl = ownerPicture;
    p.entityKeyName = EntityMediaService::entityKey(MediaKind::businessLogo, business.id);
    p.name = business.name.isEmpty() ? QStringLiteral("B") : business.name;
    p.radius = 22;
    p.backgroundColor = colours.first;
    p.foregroundColor = colours.second;
    auto* avatar = new EntityAvatar(p, tile);
    avatar->setObjectName("businessTileAvatar");
    row->addWidget(avatar);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(business.name, tile);
    name->setStyleSheet(QStringLiteral("color: white; font-size: 15px; background: transparent; font-weight: %1;").arg(active ? 800 : 500));
    auto* type = new QLabel(business.businessType, tile);
    type->setStyleSheet(QStringLiteral("color: #94A3B8; font-size: 12px; background: transparent;"));
    texts->addWidget(name);
    texts->addWidget(type);
    row->addLayout(texts, 1);
    if (active) {
        auto* check = new QLabel(tile);
        check->setObjectName("businessActiveMark");
        check->setPixmap(makeIcon(IconKind::check, QColor(0x22, 0xC5, 0x5E), 22).pixmap(22, 22));
        row->addWidget(check);
    }
    auto* more = new QToolButton(tile);
    more->setObjectName("businessTileMore");
    more->setIcon(makeIcon(IconKind::more, Qt::white, 20));
    more->setAutoRaise(true);
    row->addWidget(more);
    // The lambdas below keep copies of the id and the business. The reference points into the
    // provider's list, which may have changed by the time of the click.
    const QString id = business.id;
    connect(more, &QToolButton::clicked, this, [this, business] { showOptions(business); });
    new TileClicks(tile, [this, id] { startDetached(chooseBusiness(id)); }, [this, business] { showOptions(business); });
    return tile;
}

// The id is taken by value because a coroutine's reference parameter could dangle once it is
// suspended. The sheet closes only after the switch has finished; if the switch throws, accept()
// is not reached.
QCoro::Task<> BusinessSelectionSheet::chooseBusiness(QString businessId)
{
    QPointer<BusinessSelectionSheet> self(this);
    // Also when it is already the active one: its data is read afresh.
    co_await businessProvider().switchBusiness(businessId);
    if (self)
        self->accept();
}

void BusinessSelectionSheet::showOptions(const Business& business)
{
    auto* options = new BottomSheet(this);
    options->setObjectName("businessOptionsSheet");
    options->setAlwaysDark(true);
    options->setAttribute(Qt::WA_DeleteOnClose);
    auto* title = new QLabel(business.name, options->panel());
    title->setStyleSheet(QStringLiteral("color: white; font-size: 16px; font-weight: 700;"));
    options->contentLayout()->addWidget(title);
    // The rows act after their own sheet has been accepted, so each checks that the business sheet
    // behind it still exists.
    QPointer<BusinessSelectionSheet> self(this);
    // Capturing by reference is fine for this helper, which runs only within this method. The
    // click handler inside it outlives the method and therefore holds options and act by value.
    const auto row = [&](const char* name, const QString& text, ButtonKind kind, std::function<void()> act) {
        auto* b = new KitButton(text, kind, options->panel());
        b->setObjectName(QLatin1String(name));
        // The options close first and the action follows, so a dialog it opens does not sit over a
        // sheet that is already done with.
        connect(b, &QPushButton::clicked, options, [options, act = std::move(act)] {
            options->accept();
            act();
        });
        options->contentLayout()->addWidget(b);
    };
    // The doubled ampersand is drawn as a single one; alone it would mark the next character as a
    // shortcut key.
    row("editBusinessOption", translate(QStringLiteral("Edit Name, Address && Logo")), ButtonKind::outlined, [self, business] {
        if (self)
            BusinessEditDialog::show(self, business);
    });
    row("setActiveOption", translate(QStringLiteral("Set as Active")), ButtonKind::outlined, [self, business] {
        if (self)
            startDetached(self->chooseBusiness(business.id));
    });
    if (businessProvider().state().businesses.size() > 1)
        row("deleteBusinessOption", translate(QStringLiteral("Delete Business")), ButtonKind::danger, [self, business] {
            if (self)
                startDetached(self->confirmDelete(business));
        });
    options->open();
}

// The business is copied into the coroutine, as its name and id are needed on both sides of the
// wait for an answer.
QCoro::Task<> BusinessSelectionSheet::confirmDelete(Business business)
{
    QPointer<BusinessSelectionSheet> self(this);
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Delete Business?")), this);
    dialog->setObjectName("deleteBusinessDialog");
    dialog->setAlwaysDark(true);
    auto* text = new QLabel(translate(QStringLiteral("This will permanently delete \"%1\" and all its data.")).arg(business.name), dialog->panel());
    text->setObjectName("deleteBusinessText");
    text->setWordWrap(true);
    dialog->contentLayout()->addWidget(text);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    KitButton* del = dialog->addAction(translate(QStringLiteral("Delete")), ButtonKind::danger);
    del->setObjectName("deleteBusinessConfirm");
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(del, &QPushButton::clicked, dialog, &QDialog::accept);
    // Suspends until the dialog is answered. Anything but Delete yields false, and a sheet that
    // went away meanwhile also stops the deletion.
    const bool confirmed = co_await openAndAwaitAccepted(dialog);
    if (confirmed && self)
        co_await businessProvider().deleteBusiness(business.id);
}

QCoro::Task<> BusinessSelectionSheet::openAddBusiness()
{
    // Taken before accept(), because closing may delete the sheet. Nothing after the wait touches
    // a member: show() is static, and the QPointer tells whether the parent is still there.
    QPointer<QWidget> context = parentWidget();
    accept();
    const QVariant added = co_await routerProvider().push(QStringLiteral("/add-business"));
    // The page's result decides: only a true value opens a new sheet, so leaving the page without
    // a result does not bring the list back.
    if (added.toBool() && context)
        show(context);
}

} // namespace tv

#include "moc_business_selection_sheet.cpp"
