/*
 * Lets the user keep the product master lists: categories, sub-categories, brands, units, racks
 * and tax profiles, one tab each. selectType() sets m_selected and adapts the inputs to it, and
 * refresh() rebuilds the rows from the attribute store. Adding, renaming and deleting run as
 * coroutines that pass the change to the store and, if it fails, show a message. They do not touch
 * the rows themselves: the list is redrawn when the store signals a change. As the sheet can be
 * closed during such a wait, each coroutine checks a guarded pointer before it uses the sheet
 * again.
 */
#include "stock_attribute_manager_sheet.h"

#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scroll_into_sight.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/products/services/category_storage.h"
#include "features/products/state/item_attributes_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QEvent>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace tv {
namespace {

// The texts and icon that differ between the lists. The texts are untranslated keys; they pass
// through translate() where they are shown.
struct ListTexts {
    AttributeType type;
    const char* tab;
    const char* nameLabel;
    const char* shortLabel; // null: no short-name input
    // Goes together with shortLabel: selectType() tests only shortLabel before it reads both, so a
    // row that sets one must set the other.
    const char* numberLabel;
    IconKind icon;
};

// Looked up by type, so the order here does not decide the order of the tabs; types() does. A type
// added there needs a row here as well, or it takes the texts of the first one.
const ListTexts kLists[] = {
    {AttributeType::category, "Categories", "Category Name", nullptr, nullptr, IconKind::category},
    {AttributeType::subCategory, "Sub-Cat", "Sub-Category Name", nullptr, nullptr, IconKind::category},
    {AttributeType::brand, "Brands", "Brand Name", nullptr, nullptr, IconKind::star},
    {AttributeType::unit, "Units", "Unit Name (e.g. Carton)", "Short (ctn)", "Base Qty", IconKind::basket},
    {AttributeType::rack, "Racks", "Rack / Shelf Code", nullptr, nullptr, IconKind::warehouse},
    {AttributeType::tax, "Tax %", "Tax Profile Name", "Short (18%)", "Rate %", IconKind::receipt},
};

const ListTexts& textsOf(AttributeType type)
{
    for (const ListTexts& t : kLists)
        if (t.type == type)
            return t;
    // A type without a row falls back to the category texts, so callers always get a valid
    // reference.
    return kLists[0];
}

// Whole numbers without decimals, others with as many as they need (2.5 stays 2.5).
QString plainNumber(double value)
{
    // Twelve significant digits drop trailing zeros, so 12.0 gives "12". From 1e12 upwards the
    // format turns to an exponent, as in "1e+12", which detailLine() has to allow for.
    return QLocale::c().toString(value, 'g', 12);
}

// These buttons show only an icon, so the tip also serves as the name a screen reader announces.
QToolButton* rowTool(IconKind icon, const QColor& colour, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setIcon(makeIcon(icon, colour, 20));
    b->setIconSize(QSize(20, 20));
    b->setMinimumSize(36, 36);
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    return b;
}

} // namespace

// This order is the order of the tabs. The position of a type in it is also its index in m_tabs,
// which selectType() and showChosenTab() rely on.
const QList<AttributeType>& StockAttributeManagerSheet::types()
{
    static const QList<AttributeType> all{AttributeType::category, AttributeType::subCategory, AttributeType::brand,
                                          AttributeType::unit,     AttributeType::rack,        AttributeType::tax};
    return all;
}

QString StockAttributeManagerSheet::tabLabel(AttributeType type)
{
    return translate(QString::fromLatin1(textsOf(type).tab));
}

// Joins whichever parts the entry has with a bullet. A unit "Carton" with short name "ctn" and
// ratio 12 gives "ctn • 1 Carton = 12 Base" when untranslated.
QString StockAttributeManagerSheet::detailLine(const ItemAttributeModel& entry)
{
    QStringList parts;
    if (entry.shortName && !entry.shortName->isEmpty())
        parts << *entry.shortName;
    if (entry.parentName && !entry.parentName->isEmpty())
        parts << translate(QStringLiteral("Under: ")) + *entry.parentName;
    // A ratio of 1 says nothing about a unit beyond its name, so it is left out.
    if (entry.attrType == AttributeType::unit && entry.conversionRatio != 1.0)
        parts << QStringLiteral("1 ") + entry.name + QStringLiteral(" = ") + plainNumber(entry.conversionRatio) + u' ' + translate(QStringLiteral("Base"));
    if (entry.attrType == AttributeType::tax) {
        QString rate = plainNumber(entry.conversionRatio);
        // Gives whole rates one decimal: 18 becomes "18.0" and is shown as "18.0%", while 2.5
        // stays as it is. A number in exponent form is left alone, since ".0" after the exponent
        // would not be a number.
        if (!rate.contains(u'.') && !rate.contains(u'e'))
            rate += QStringLiteral(".0");
        parts << translate(QStringLiteral("Tax Rate: ")) + rate + u'%';
    }
    return parts.join(QStringLiteral(" \u2022 "));
}

StockAttributeManagerSheet::StockAttributeManagerSheet(QString initialType, QWidget* parent)
    : BottomSheet(parent), m_selected(attributeTypeFromText(initialType))
{
    setObjectName("stockAttributeManagerSheet");
    QVBoxLayout* content = contentLayout();

    auto* header = new QHBoxLayout;
    auto* mark = new QLabel(panel());
    mark->setPixmap(makeIcon(IconKind::settings, KitTheme::colors().primary, 22).pixmap(22, 22));
    header->addWidget(mark);
    auto* title = textLabel(translate(QStringLiteral("Catalog Attributes & Master Lists")), "title", panel());
    title->setObjectName("attributeManagerTitle");
    title->setWordWrap(true);
    header->addWidget(title, 1);
    QToolButton* close = rowTool(IconKind::close, KitTheme::colors().onSurface, translate(QStringLiteral("Close")), panel());
    close->setObjectName("attributeManagerClose");
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    content->addLayout(header);

    // Created without a parent because the scroll area takes ownership in setWidget().
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    for (AttributeType type : types()) {
        KitButton* chip = chipButton(tabLabel(type), chips);
        chip->setLeadingIcon(textsOf(type).icon);
        chip->setObjectName(QStringLiteral("attributeTab_") + toText(type));
        // The type is captured by value, as the loop variable is gone by the time a tab is
        // pressed.
        connect(chip, &QPushButton::clicked, this, [this, type] { selectType(type); });
        chipRow->addWidget(chip);
        m_tabs.append(chip);
    }
    chipRow->addStretch();
    m_tabScroll = new QScrollArea(panel());
    m_tabScroll->setObjectName("attributeTabs");
    m_tabScroll->setWidget(chips);
    m_tabScroll->setWidgetResizable(true);
    m_tabScroll->setFrameShape(QFrame::NoFrame);
    m_tabScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Taken from the chips' size hint, so it must come after the loop that fills the row. Only the
    // height is fixed; tabs that do not fit the width are reached by scrolling sideways.
    m_tabScroll->setFixedHeight(chips->sizeHint().height() + 12);
    content->addWidget(m_tabScroll);
    // The viewport's resize is what eventFilter() waits for to bring the chosen tab into sight.
    m_tabScroll->viewport()->installEventFilter(this);

    auto* divider = new QFrame(panel());
    divider->setFrameShape(QFrame::HLine);
    content->addWidget(divider);

    // The name and "Add" on one line, a unit's or tax profile's short name and number below, so
    // each input keeps a readable width on a phone.
    auto* inputs = new QHBoxLayout;
    m_name = new QLineEdit(panel());
    m_name->setObjectName("attributeName");
    inputs->addWidget(m_name, 1);
    m_add = new KitButton(translate(QStringLiteral("Add")), ButtonKind::filled, IconKind::personAdd, panel());
    m_add->setObjectName("attributeAdd");
    inputs->addWidget(m_add);
    content->addLayout(inputs);
    // The short name and the number share one container, so selectType() shows or hides both with
    // a single call.
    m_extras = new QWidget(panel());
    auto* extras = new QHBoxLayout(m_extras);
    extras->setContentsMargins(0, 0, 0, 0);
    m_short = new QLineEdit(m_extras);
    m_short->setObjectName("attributeShortName");
    extras->addWidget(m_short, 2);
    m_number = new QLineEdit(QStringLiteral("1"), m_extras);
    m_number->setObjectName("attributeNumber");
    m_number->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    extras->addWidget(m_number, 1);
    content->addWidget(m_extras);
    connect(m_add, &QPushButton::clicked, this, [this] { startDetached(addAttribute()); });
    // Enter is sent through the button rather than straight to addAttribute(), so it has no effect
    // while the button is disabled.
    connect(m_name, &QLineEdit::returnPressed, m_add, &QPushButton::click);

    m_parentLabel = textLabel(translate(QStringLiteral("Parent Category (Optional)")), "bodyMedium", panel());
    content->addWidget(m_parentLabel);
    m_parent = new QComboBox(panel());
    m_parent->setObjectName("attributeParent");
    content->addWidget(m_parent);
    // The activated signal comes only from the user's choice, so refilling the box in
    // refreshParents() does not overwrite m_chosenParent. Entry 0 is the general one and is stored
    // as no parent.
    connect(m_parent, &QComboBox::activated, this, [this](int index) {
        m_chosenParent = index <= 0 ? std::nullopt : std::optional<QString>(m_parent->itemText(index));
    });

    m_listHost = new QWidget;
    m_listHost->setObjectName("attributeList");
    m_list = new QVBoxLayout(m_listHost);
    m_list->setContentsMargins(0, 0, 0, 0);
    auto* listScroll = new QScrollArea(panel());
    listScroll->setWidget(m_listHost);
    listScroll->setWidgetResizable(true);
    listScroll->setFrameShape(QFrame::NoFrame);
    listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The stretch of 1 gives the list the height that the other parts of the sheet leave over.
    content->addWidget(listScroll, 1);
    m_empty = textLabel(translate(QStringLiteral("No entries yet. Add one above!")), "bodyMedium", panel(), Qt::AlignCenter);
    m_empty->setObjectName("attributeEmpty");
    content->addWidget(m_empty);

    // This connection is what brings stored additions, renames and deletions into the list,
    // including changes made elsewhere while the sheet is open.
    connect(&itemAttributesProvider(), &Notifier::changed, this, &StockAttributeManagerSheet::refresh);
    // Must stay last, since it sets up the inputs and fills the parent box and the list, all of
    // which have to exist by then.
    selectType(m_selected);
}

StockAttributeManagerSheet* StockAttributeManagerSheet::open(QWidget* context, const QString& initialType)
{
    auto* sheet = new StockAttributeManagerSheet(initialType, context ? context->window() : nullptr);
    // Deletes the sheet after it closes, so the returned pointer is valid only until then.
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->QDialog::open();
    return sheet;
}

// Centres the panel at the bottom edge, with 86 % of the overlay's height and at most kMaxWidth
// wide. An overlay 800 high gives a panel 688 high that starts at 112.
QRect StockAttributeManagerSheet::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(overlay.width(), kMaxWidth);
    const int h = int(overlay.height() * 0.86);
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

// Makes a list the current one: marks its tab, relabels the inputs, resets the number and redraws
// the rows. The constructor uses it as well, so the first tab is set up in the same way as a
// pressed one.
void StockAttributeManagerSheet::selectType(AttributeType type)
{
    m_selected = type;
    const ListTexts& t = textsOf(type);
    markChosenChip(m_tabs, int(types().indexOf(type)));
    m_name->setPlaceholderText(translate(QString::fromLatin1(t.nameLabel)));
    m_extras->setVisible(t.shortLabel != nullptr);
    showChosenTab();
    if (t.shortLabel) {
        m_short->setPlaceholderText(translate(QString::fromLatin1(t.shortLabel)));
        m_number->setPlaceholderText(translate(QString::fromLatin1(t.numberLabel)));
    }
    // Reset on every switch, also when the number input is hidden: addAttribute() reads the field
    // for each type, so lists without a number store 1.
    m_number->setText(type == AttributeType::tax ? QStringLiteral("18") : QStringLiteral("1"));
    refresh();
}

void StockAttributeManagerSheet::showChosenTab()
{
    // value() returns null for an index outside the list, so an unknown type or a missing chip
    // simply scrolls nothing.
    if (KitButton* chip = m_tabs.value(int(types().indexOf(m_selected))))
        scrollIntoSight(m_tabScroll, chip);
}

// Only watches: the event goes on to the base class, whose answer is returned. The zero timer lets
// the layout finish first, and with the sheet as its context it does not fire once the sheet is
// destroyed.
bool StockAttributeManagerSheet::eventFilter(QObject* watched, QEvent* event)
{
    // The chips get their places only once the sheet has its width: a tab beyond it is scrolled to then.
    if (m_tabScroll && watched == m_tabScroll->viewport() && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &StockAttributeManagerSheet::showChosenTab);
    return BottomSheet::eventFilter(watched, event);
}

// Refills the box from the current categories and puts the choice back by name, because positions
// shift when categories come and go. The box shows only for sub-categories, and only if there is a
// category to choose.
void StockAttributeManagerSheet::refreshParents()
{
    QStringList names;
    for (const ItemAttributeModel& a : itemAttributesProvider().ofType(AttributeType::category))
        names << a.name;
    const bool shown = m_selected == AttributeType::subCategory && !names.isEmpty();
    m_parentLabel->setVisible(shown);
    m_parent->setVisible(shown);
    m_parent->clear();
    m_parent->addItem(translate(QStringLiteral("Any Category (General)")));
    m_parent->addItems(names);
    const int at = m_chosenParent ? int(names.indexOf(*m_chosenParent)) : -1;
    // The general entry takes position 0, so names are shifted by one: the second category has
    // index 1 in names and 2 in the box. No choice gives -1 and selects the general entry.
    m_parent->setCurrentIndex(at < 0 ? 0 : at + 1);
}

// Rebuilds everything instead of updating single rows, so a row never outlives the data it was
// made from.
void StockAttributeManagerSheet::refresh()
{
    refreshParents();
    // takeAt() hands over ownership, so both the row widget and its layout item are deleted here.
    // The stretch at the end has no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<ItemAttributeModel> entries = itemAttributesProvider().ofType(m_selected);
    for (const ItemAttributeModel& entry : entries)
        m_list->addWidget(entryRow(entry));
    // Added anew after the rows on each rebuild; it takes up the spare height and keeps a short
    // list at the top.
    m_list->addStretch();
    m_empty->setVisible(entries.isEmpty());
}

// Builds one row for refresh(). It is created as a child of m_listHost and lives until the next
// rebuild.
QWidget* StockAttributeManagerSheet::entryRow(const ItemAttributeModel& entry)
{
    auto* row = new QWidget(m_listHost);
    row->setObjectName("attributeRow");
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 2, 4, 2);
    auto* texts = new QVBoxLayout;
    auto* name = textLabel(entry.name, "bodyLarge", row);
    name->setObjectName("attributeRowName");
    name->setWordWrap(true);
    texts->addWidget(name);
    // Units and tax profiles get a second line for their number; entries of the other lists get
    // one only with a short name or a parent.
    const bool hasDetail = (entry.shortName && !entry.shortName->isEmpty()) || (entry.parentName && !entry.parentName->isEmpty())
                           || entry.attrType == AttributeType::unit || entry.attrType == AttributeType::tax;
    if (hasDetail) {
        auto* detail = textLabel(detailLine(entry), "bodyMedium", row);
        detail->setObjectName("attributeRowDetail");
        detail->setWordWrap(true);
        texts->addWidget(detail);
    }
    line->addLayout(texts, 1);
    QToolButton* edit = rowTool(IconKind::settings, KitTheme::colors().primary, translate(QStringLiteral("Edit / Rename")), row);
    edit->setObjectName("attributeRename");
    QToolButton* remove = rowTool(IconKind::bin, QColor(0xDC, 0x26, 0x26), translate(QStringLiteral("Delete")), row);
    remove->setObjectName("attributeDelete");
    line->addWidget(edit);
    line->addWidget(remove);
    // Each button holds its own copy of the entry, so a press acts on the data the row was drawn
    // with.
    connect(edit, &QToolButton::clicked, this, [this, entry] { startDetached(renameAttribute(entry)); });
    connect(remove, &QToolButton::clicked, this, [this, entry] { startDetached(deleteAttribute(entry)); });
    return row;
}

// Compares without regard to case and to blanks around the stored name, so "box" is taken if "Box
// " exists; name itself must come in trimmed. exceptId leaves out the entry being renamed, which
// allows changing "box" to "Box". Adding passes an empty id.
bool StockAttributeManagerSheet::nameTaken(AttributeType type, const QString& name, const QString& exceptId)
{
    for (const ItemAttributeModel& a : itemAttributesProvider().ofType(type))
        if (a.id != exceptId && a.name.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// An empty name is ignored without a message, and a taken one is refused before anything is sent
// to the store.
QCoro::Task<> StockAttributeManagerSheet::addAttribute()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        co_return;
    if (nameTaken(m_selected, name, QString())) {
        SnackBar::show(this, translate(CategoryStorage::kNameTaken), SnackKind::error, std::chrono::seconds(3));
        co_return;
    }
    bool isNumber = false;
    double ratio = m_number->text().trimmed().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(ratio))
        ratio = 1.0;
    const QString shortText = m_short->text().trimmed();
    // Copied before the wait, together with the other inputs, so the entry is stored as it stood
    // when Add was pressed.
    const AttributeType type = m_selected;
    const std::optional<QString> shortName = shortText.isEmpty() ? std::nullopt : std::optional<QString>(shortText);
    // The chosen parent is remembered across tab changes, so it is passed on only for a
    // sub-category.
    const std::optional<QString> parent = type == AttributeType::subCategory ? m_chosenParent : std::nullopt;
    QPointer<StockAttributeManagerSheet> self(this);
    m_add->setBusy(true);
    const bool added = co_await itemAttributesProvider().addAttribute(type, name, parent, shortName, ratio);
    if (!self)
        co_return;
    m_add->setBusy(false);
    // On failure the inputs keep their text, so the user can press Add again.
    if (!added) {
        SnackBar::show(this, translate(QStringLiteral("Not saved. Please try again.")), SnackKind::error, std::chrono::seconds(3));
        co_return;
    }
    m_name->clear();
    m_short->clear();
    // Looks at m_selected instead of the stored type, because the user may have changed the tab
    // during the wait and the field belongs to the tab now shown.
    m_number->setText(m_selected == AttributeType::tax ? QStringLiteral("0") : QStringLiteral("1"));
    SnackBar::show(this, translate(QStringLiteral("Added ")) + u'"' + name + u'"', SnackKind::success, std::chrono::seconds(2));
}

// Asks for the new name in a dialog, then checks and stores it. The entry is taken by value
// because the row that started this, and the copy its button holds, may be deleted by a rebuild
// during either wait.
QCoro::Task<> StockAttributeManagerSheet::renameAttribute(ItemAttributeModel entry)
{
    QPointer<StockAttributeManagerSheet> self(this);
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Rename ")) + entry.name, this);
    dialog->setObjectName("attributeRenameDialog");
    auto* field = new QLineEdit(entry.name);
    field->setObjectName("attributeNewName");
    field->setPlaceholderText(translate(QStringLiteral("Updated Name")));
    dialog->contentLayout()->addWidget(field);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    KitButton* save = dialog->addAction(translate(QStringLiteral("Save")), ButtonKind::filled);
    cancel->setObjectName("attributeRenameCancel");
    save->setObjectName("attributeRenameSave");
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(save, &QPushButton::clicked, dialog, &QDialog::accept);
    connect(field, &QLineEdit::returnPressed, dialog, &QDialog::accept);
    // Follows the field's text, trimmed, so the code after the dialog has closed need not touch
    // the field. Starting from the old name makes an unedited dialog count as no change.
    QString typed = entry.name;
    connect(field, &QLineEdit::textChanged, field, [&typed](const QString& text) { typed = text.trimmed(); });
    field->setFocus();
    const bool accepted = co_await openAndAwaitAccepted(dialog);
    // The sheet is checked first, as it may have gone while the dialog was open. Cancelling,
    // clearing the name or leaving it as it was ends here without a message.
    if (!self || !accepted || typed.isEmpty() || typed == entry.name)
        co_return;
    if (nameTaken(m_selected, typed, entry.id)) {
        SnackBar::show(this, translate(CategoryStorage::kNameTaken), SnackKind::error, std::chrono::seconds(3));
        co_return;
    }
    // Changes only this coroutine's copy; the row shows the new name after the store has signalled
    // the change.
    entry.name = typed;
    entry.updatedAt = Clock::instance().now();
    const bool renamed = co_await itemAttributesProvider().updateAttribute(entry);
    if (self && !renamed)
        SnackBar::show(this, translate(QStringLiteral("Not saved. Please try again.")), SnackKind::error, std::chrono::seconds(3));
}

// Only the id goes to the store. The row stays in place until the store's change signal redraws
// the list, so a failed deletion leaves it visible next to the message.
QCoro::Task<> StockAttributeManagerSheet::deleteAttribute(ItemAttributeModel entry)
{
    QPointer<StockAttributeManagerSheet> self(this);
    const bool deleted = co_await itemAttributesProvider().deleteAttribute(entry.id);
    if (self && !deleted)
        SnackBar::show(this, translate(QStringLiteral("Not deleted. Please try again.")), SnackKind::error, std::chrono::seconds(3));
}

} // namespace tv

#include "moc_stock_attribute_manager_sheet.cpp"
