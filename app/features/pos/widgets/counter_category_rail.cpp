/*
 * Draws a column of category tiles and turns taps and long presses into a selection or a change of
 * the stored list. A tile is not updated in place: rebuild() discards the column and writes it
 * anew from the selected name, the counter's list in memory and the catalogue's state. Adding,
 * renaming and deleting run as coroutines that change the storage, read the list back and check
 * that the rail still exists, then set list and selection before rebuild() and selectionChanged.
 * The dialogs ask for names or actions, and their answers start these coroutines.
 */
#include "counter_category_rail.h"

#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scaled_font.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/products/models/item_attribute_model.h"
#include "features/products/services/category_storage.h"
#include "features/products/state/item_attributes_notifier.h"
#include "features/pos/widgets/counter_product_filter.h"
#include "l10n/translate.h"

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tv {

// Picks the font first and wraps afterwards, so both lines share one size. A name of blanks, or a
// width of zero or less, gives an empty text in the tile's own font.
RailTileText railTileText(const QString& name, const QFont& tileFont, int width)
{
    const QStringList words = name.simplified().split(u' ', Qt::SkipEmptyParts);
    RailTileText out{tileFont, {}};
    if (words.isEmpty() || width <= 0)
        return out;
    // The longest word sets the size: smaller steps until it fits, or the smallest readable size.
    for (int step = 0; step < 6; ++step) {
        // Each size is scaled from the tile's font, not from the previous try: 0.94, 0.88, 0.82,
        // 0.76, then 0.70. The sixth pass measures that last size and stops whether it fits or
        // not.
        const QFontMetrics fm(out.font);
        int widest = 0;
        for (const QString& w : words)
            widest = std::max(widest, fm.horizontalAdvance(w));
        if (widest <= width || step == 5)
            break;
        out.font = scaledFont(tileFont, 1.0 - 0.06 * (step + 1));
    }
    const QFontMetrics fm(out.font);
    // As many words as fit on the first line; the rest on the second, cut where it does not fit.
    QStringList first;
    qsizetype next = 0;
    for (; next < words.size(); ++next) {
        const QString tried = (first + QStringList{words[next]}).join(u' ');
        // The first word is taken even when it is too wide, so the first line is never empty; the
        // eliding below then cuts it.
        if (!first.isEmpty() && fm.horizontalAdvance(tried) > width)
            break;
        first << words[next];
    }
    QStringList lines{first.join(u' ')};
    if (next < words.size())
        lines << words.mid(next).join(u' ');
    for (QString& l : lines)
        l = fm.elidedText(l, Qt::ElideRight, width);
    out.text = lines.join(u'\n');
    return out;
}

namespace {

// A rail tile: its name in two lines at most, a bar along the leading edge when selected, and,
// for the counter's own categories, a long press (or the context menu) for its actions.
class RailTile : public QToolButton {
public:
    RailTile(const QString& name, bool selected, bool custom, QWidget* parent) : QToolButton(parent), m_name(name), m_selected(selected)
    {
        setProperty("railName", name);
        setProperty("railSelected", selected);
        setProperty("railCustom", custom);
        setAccessibleName(name);
        setToolTip(name);
        setFixedSize(CounterCategoryRail::kWidth - 8, 56);
        setAutoRaise(true);
        setFocusPolicy(Qt::StrongFocus);
        if (custom) {
            // The timer starts on press and stops on release, so letting go after 300 ms leaves an
            // ordinary tap, while 500 ms of holding fires it.
            m_hold.setSingleShot(true);
            m_hold.setInterval(CounterCategoryRail::kLongPressMs);
            connect(this, &QToolButton::pressed, &m_hold, qOverload<>(&QTimer::start));
            connect(this, &QToolButton::released, &m_hold, &QTimer::stop);
            connect(&m_hold, &QTimer::timeout, this, [this] {
                m_held = true;
                setDown(false);
                longPressed();
            });
        }
    }
    // Does nothing until buildTile() sets it, so the timer and the context menu can call it
    // without a check.
    std::function<void()> longPressed = [] {};
    const QString& name() const { return m_name; }
    // A press that became a long press is no tap.
    bool takeHeld() { return std::exchange(m_held, false); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (!property("railCustom").toBool())
            return QToolButton::contextMenuEvent(event);
        event->accept();
        longPressed();
    }
    // QToolButton's own painting is not called, so hover and focus have to be shown here; without
    // the fill, keyboard users could not see which tile they are on.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ThemeColors& colors = KitTheme::colors();
        const QRect box = rect().adjusted(2, 2, -2, -2);
        if (m_selected || underMouse() || hasFocus()) {
            p.setPen(Qt::NoPen);
            QColor fill = colors.primary;
            fill.setAlpha(m_selected ? 40 : 18);
            p.setBrush(fill);
            p.drawRoundedRect(box, 8, 8);
        }
        if (m_selected) {
            // Mirrors the bar for right-to-left layouts: on the 76 pixel wide tile it moves from x
            // 0 to x 72. The pen is still off from the fill above, which a selected tile has
            // always passed through.
            const QRect bar = QStyle::visualRect(layoutDirection(), rect(), QRect(0, 8, 4, height() - 16));
            p.setBrush(colors.primary);
            p.drawRoundedRect(bar, 2, 2);
        }
        QFont f = scaledFont(font(), 0.85);
        // Set before the name is measured, since bold letters may be wider: the same name can wrap
        // or shrink differently once selected.
        f.setBold(m_selected);
        p.setPen(m_selected ? colors.primary : colors.onSurface);
        const QRect text = box.adjusted(6, 2, -4, -2);
        // The width left for text is 62 pixels: 76 for the tile, less 4 around the box and 10 for
        // the insets.
        const RailTileText shown = railTileText(m_name, f, text.width());
        p.setFont(shown.font);
        p.drawText(text, Qt::AlignCenter, shown.text);
    }

private:
    QString m_name;
    bool m_selected;
    bool m_held = false;
    QTimer m_hold;
};

// The add tile.
class RailAddTile : public QToolButton {
public:
    explicit RailAddTile(QWidget* parent) : QToolButton(parent)
    {
        setObjectName("railAddTile");
        setFixedSize(CounterCategoryRail::kWidth - 8, 48);
        setAutoRaise(true);
        setIcon(makeIcon(IconKind::category, KitTheme::colors().primary, 22));
        setText(QStringLiteral("+"));
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setToolTip(translate(QStringLiteral("Add New Category")));
        setAccessibleName(toolTip());
    }
};

// Adding, renaming and deleting read the list back through this instead of editing the copy in
// memory, so the rail shows what the storage holds.
QCoro::Task<QStringList> billsOf(QString businessId)
{
    co_return co_await CategoryStorage::instance().getCategories(businessId, CategoryType::bills);
}

} // namespace

// A name found in both lists gives one tile, and rebuild() treats it as the counter's own. Only
// exact matches merge: "Milk" and "milk" stay two tiles.
QStringList counterRailNames(const QStringList& counterCategories, const QList<ItemAttributeModel>& attributes)
{
    QStringList names = counterCategories;
    for (const ItemAttributeModel& a : attributes)
        if (a.attrType == AttributeType::category)
            names << a.name;
    names.removeDuplicates();
    names.removeAll(QString());
    std::sort(names.begin(), names.end());
    return names;
}

CounterCategoryRail::CounterCategoryRail(QWidget* parent) : QWidget(parent), m_selected(kAllCategories)
{
    setObjectName("counterCategoryRail");
    setFixedWidth(kWidth);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("counterCategoryScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* inner = new QWidget;
    inner->setObjectName("counterCategoryTiles");
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(4, 4, 4, 4);
    m_column->setSpacing(4);
    // The scroll area takes ownership of the inner widget here, which is why that was made without
    // a parent.
    scroll->setWidget(inner);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(scroll);
    connect(&itemAttributesProvider(), &Notifier::changed, this, &CounterCategoryRail::rebuild);
    // Needs m_column to be set. This first drawing has no counter categories; loadPosCategories()
    // redraws once they have been read.
    rebuild();
    startDetached(loadPosCategories());
}

QList<QAbstractButton*> CounterCategoryRail::tiles() const
{
    QList<QAbstractButton*> out;
    // The stretch at the end has no widget, so the cast yields null and it is passed over.
    for (int i = 0; i < m_column->count(); ++i)
        if (auto* b = qobject_cast<QAbstractButton*>(m_column->itemAt(i)->widget()))
            out << b;
    return out;
}

// Choosing the current name again does nothing, so listeners hear only real changes from here. The
// rail is rebuilt because a tile's selected mark is fixed when it is made.
void CounterCategoryRail::select(const QString& name)
{
    if (m_selected == name)
        return;
    m_selected = name;
    rebuild();
    emit selectionChanged(m_selected);
}

QAbstractButton* CounterCategoryRail::buildTile(const QString& name, bool selected, bool isCustom)
{
    auto* tile = new RailTile(name == kAllCategories ? translate(kAllCategories) : name, selected, isCustom, nullptr);
    // Replaces what the constructor stored, which for "All" is the translated text. The plain name
    // is also what the click passes on, so comparisons with kAllCategories hold in any language.
    tile->setProperty("railName", name);
    // The selection waits for the next turn of the event loop because select() rebuilds the rail
    // and discards this very tile, which is still handling its click.
    connect(tile, &QToolButton::clicked, this, [this, tile, name] {
        if (!tile->takeHeld())
            QTimer::singleShot(0, this, [this, name] { select(name); });
    });
    // longPressed is a plain function, not a connection that ends with the rail, so it has to
    // check for itself that the rail is still there.
    QPointer<CounterCategoryRail> self(this);
    tile->longPressed = [self, name] {
        if (self)
            QTimer::singleShot(0, self, [self, name] { self->showCategoryActions(name); });
    };
    return tile;
}

// Old tiles go through deleteLater() because a rebuild may start while one of them is still
// handling an event. They are out of the layout at once, so tiles() no longer lists them. The
// layout items belong to the caller after takeAt() and are deleted directly.
void CounterCategoryRail::rebuild()
{
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_column->addWidget(buildTile(kAllCategories, m_selected == kAllCategories, false), 0, Qt::AlignHCenter);
    // The last argument gives the tile its long press, so it must come from the counter's list
    // alone: catalogue names cannot be edited here.
    for (const QString& name : counterRailNames(m_counterCategories, itemAttributesProvider().state()))
        m_column->addWidget(buildTile(name, name == m_selected, m_counterCategories.contains(name)), 0, Qt::AlignHCenter);
    auto* add = new RailAddTile(nullptr);
    connect(add, &QToolButton::clicked, this, &CounterCategoryRail::showAddCategoryDialog);
    m_column->addWidget(add, 0, Qt::AlignHCenter);
    // Takes the spare height so that the tiles stay at the top. The loop above removes it with the
    // rest, so stretches do not pile up.
    m_column->addStretch(1);
}

QCoro::Task<> CounterCategoryRail::loadPosCategories()
{
    // The rail may be destroyed during either wait, so after them its members are reached through
    // this pointer once it has been checked.
    QPointer<CounterCategoryRail> self(this);
    const QString business = co_await BusinessService::instance().getActiveBusinessId();
    const QStringList list = co_await billsOf(business);
    if (!self)
        co_return;
    self->m_counterCategories = list;
    self->rebuild();
}

// The name is taken by value, as in the rename and delete tasks: the dialog's string that it comes
// from may be gone before the first wait ends.
QCoro::Task<> CounterCategoryRail::addPosCategory(QString name)
{
    name = name.trimmed();
    if (name.isEmpty())
        co_return;
    QPointer<CounterCategoryRail> self(this);
    const QString business = co_await BusinessService::instance().getActiveBusinessId();
    if (business.isEmpty()) {
        qWarning().noquote() << "Error saving pos category: no active business";
        if (self)
            SnackBar::show(self, translate(QStringLiteral("No business is open: the category was not added.")), SnackKind::error);
        co_return;
    }
    co_await CategoryStorage::instance().addCategory(business, CategoryType::bills, name);
    const QStringList list = co_await billsOf(business);
    if (!self)
        co_return;
    self->m_counterCategories = list;
    // The new category becomes the selected one. Setting it before the rebuild draws its tile as
    // selected straight away, and the signal is sent even if that name was already selected.
    self->m_selected = name;
    self->rebuild();
    emit self->selectionChanged(name);
    SnackBar::show(self, translate(QStringLiteral("Category \"%1\" added")).arg(name), SnackKind::success, std::chrono::seconds(2));
}

QCoro::Task<> CounterCategoryRail::renamePosCategory(QString oldName, QString newName)
{
    oldName = oldName.trimmed();
    newName = newName.trimmed();
    if (oldName.isEmpty() || newName.isEmpty())
        co_return;
    QPointer<CounterCategoryRail> self(this);
    const QString business = co_await BusinessService::instance().getActiveBusinessId();
    const CategoryRename outcome = co_await CategoryStorage::instance().renameCategory(business, CategoryType::bills, oldName, newName);
    const QStringList list = co_await billsOf(business);
    if (!self)
        co_return;
    self->m_counterCategories = list;
    // An unchanged outcome also counts when the list read back holds the new name: with "Chai" to
    // "Tea" and "Tea" in the list, a selection on "Chai" moves to "Tea". Otherwise the selection
    // stays where it was.
    const bool renamed = outcome == CategoryRename::renamed || (outcome == CategoryRename::unchanged && list.contains(newName));
    // Worked out after the waits, from the selection as it is now, and kept because m_selected is
    // overwritten before the signal is due.
    const bool followSelection = renamed && self->m_selected == oldName;
    if (followSelection)
        self->m_selected = newName;
    self->rebuild();
    if (followSelection)
        emit self->selectionChanged(newName);
    if (outcome == CategoryRename::nameTaken)
        SnackBar::show(self, translate(CategoryStorage::kNameTaken), SnackKind::error, std::chrono::seconds(3));
}

QCoro::Task<> CounterCategoryRail::deletePosCategory(QString name)
{
    QPointer<CounterCategoryRail> self(this);
    const QString business = co_await BusinessService::instance().getActiveBusinessId();
    co_await CategoryStorage::instance().deleteCategory(business, CategoryType::bills, name);
    const QStringList list = co_await billsOf(business);
    if (!self)
        co_return;
    self->m_counterCategories = list;
    // Only a deleted name that was selected sends the rail back to "All". If the catalogue has a
    // category of the same name, its tile stays, but without the long press.
    const bool wasSelected = self->m_selected == name;
    if (wasSelected)
        self->m_selected = kAllCategories;
    self->rebuild();
    if (wasSelected)
        emit self->selectionChanged(kAllCategories);
}

// Returns as soon as the dialog is open; the answer arrives later through onName, which is not
// called on cancel. The dialog belongs to the window and deletes itself when closed.
void CounterCategoryRail::askForName(const QString& title, const QString& initial, const QString& actionLabel, const char* objectName,
                                     std::function<void(const QString&)> onName)
{
    auto* dialog = new AppDialog(title, window());
    dialog->setObjectName(QLatin1String(objectName));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* field = new QLineEdit(initial, dialog);
    field->setObjectName("categoryNameField");
    field->setPlaceholderText(translate(QStringLiteral("Category name")));
    field->setMinimumHeight(40);
    dialog->contentLayout()->addWidget(field);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("CANCEL")));
    cancel->setObjectName("categoryCancel");
    KitButton* ok = dialog->addAction(actionLabel, ButtonKind::filled);
    ok->setObjectName("categoryConfirm");
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto submit = [dialog, field, onName = std::move(onName)] {
        // A copy of the text, taken before accept(), because the field is deleted along with the
        // closed dialog.
        const QString name = field->text().trimmed();
        // Blank: the dialog stays for a name.
        if (name.isEmpty())
            return;
        dialog->accept();
        onName(name);
    };
    connect(ok, &QPushButton::clicked, dialog, submit);
    connect(field, &QLineEdit::returnPressed, dialog, submit);
    dialog->open();
    field->setFocus();
}

void CounterCategoryRail::showAddCategoryDialog()
{
    // The dialog hangs on the window, not on the rail, and can outlive it; an answer given after
    // that is dropped.
    QPointer<CounterCategoryRail> self(this);
    askForName(translate(QStringLiteral("Add New Category")), QString(), translate(QStringLiteral("ADD")), "addCategoryDialog",
               [self](const QString& name) {
                   if (self)
                       startDetached(self->addPosCategory(name));
               });
}

void CounterCategoryRail::showEditCategoryDialog(const QString& name)
{
    QPointer<CounterCategoryRail> self(this);
    askForName(translate(QStringLiteral("Edit Category")), name, translate(QStringLiteral("UPDATE")), "editCategoryDialog",
               [self, name](const QString& newName) {
                   if (self)
                       startDetached(self->renamePosCategory(name, newName));
               });
}

void CounterCategoryRail::showCategoryActions(const QString& name)
{
    // The call comes a turn of the event loop after the long press, so the category may have left
    // the list by then; catalogue names are turned away as well.
    if (!m_counterCategories.contains(name))
        return;
    auto* dialog = new AppDialog(translate(QStringLiteral("Category: \"%1\"")).arg(name), window());
    dialog->setObjectName("categoryActionsDialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->contentLayout()->addWidget(textLabel(translate(QStringLiteral("Choose an action for this category:")), "bodyMedium", dialog));
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("CANCEL")));
    cancel->setObjectName("categoryActionCancel");
    KitButton* edit = dialog->addAction(translate(QStringLiteral("EDIT")));
    edit->setObjectName("categoryActionEdit");
    edit->setLeadingIcon(IconKind::settings);
    KitButton* remove = dialog->addAction(translate(QStringLiteral("DELETE")), ButtonKind::danger);
    remove->setObjectName("categoryActionDelete");
    remove->setLeadingIcon(IconKind::bin);
    QPointer<CounterCategoryRail> self(this);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(edit, &QPushButton::clicked, dialog, [dialog, self, name] {
        // Closes this dialog first, so that the name dialog does not open on top of it.
        dialog->accept();
        if (self)
            self->showEditCategoryDialog(name);
    });
    connect(remove, &QPushButton::clicked, dialog, [dialog, self, name] {
        // Starts the deletion without waiting for it: the dialog closes while the task goes on,
        // and the rail is redrawn when the list has been read back.
        if (self)
            startDetached(self->deletePosCategory(name));
        dialog->accept();
    });
    dialog->open();
}

} // namespace tv

#include "moc_counter_category_rail.cpp"
