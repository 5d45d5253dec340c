/*
 * Builds the page for adding or editing a product and saves what it holds. The build methods
 * create the widgets, fill() loads them from m_form, and the refresh methods redraw the parts that
 * depend on other values. Choices, photo and expiry are written to m_form as the user makes them,
 * while typed text and the variation, bundle and serial lists stay in their widgets until values()
 * merges both. Dialogs, scans, uploads and saving run as detached coroutines that check m_alive
 * after each wait before touching the page. A save goes through the product store and then leaves
 * the page.
 */
#include "add_inventory_screen.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "core/widgets/barcode_scanner_sheet.h"
#include "features/products/services/barcode_label_helper.h"
#include "features/products/services/product_image_storage.h"
#include "features/products/state/item_attributes_notifier.h"
#include "features/products/state/product_listing.h"
#include "features/products/state/product_notifier.h"
#include "features/products/widgets/product_bundle_section.h"
#include "features/products/widgets/product_editor_parts.h"
#include "features/products/widgets/product_serials_section.h"
#include "features/products/widgets/product_variations_section.h"
#include "features/products/widgets/quick_add_attribute_dialog.h"
#include "features/products/widgets/stock_attribute_manager_sheet.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"
#include "l10n/unit_names.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The two margin tones are used beyond the margin box: gain also fills the generate button, and
// loss also colours Remove Photo and the cross that clears the expiry date. A change here shows in
// all those places.
const QColor kMarginGain(0x16, 0xA3, 0x4A);
const QColor kMarginLoss(0xDC, 0x26, 0x26);
const QColor kPreviewNote(0xEA, 0x58, 0x0C);

// Pairs an enum value with its English label. The label doubles as the key given to translate(),
// so rewording one also changes which translation is looked up.
template <typename Kind>
struct Choice {
    Kind value;
    const char* label;
};

// The order here is only the order in the drop-down, because the enum value travels as item data
// and not as an index. The first entry matters a little more: showKind() falls back to it when a
// value is not listed.
constexpr Choice<ItemType> kItemTypes[] = {
    {ItemType::standard, "Standard Item"},       {ItemType::variation, "Variations (Size/Color)"},
    {ItemType::combo, "Combo / Bundle"},         {ItemType::medicine, "Medicine / Batch"},
    {ItemType::imei, "IMEI Tracked"},            {ItemType::serial, "Serial Tracked"},
    {ItemType::service, "Non-Stock Service"},
};
constexpr Choice<BarcodeSymbology> kFormats[] = {
    {BarcodeSymbology::code128, "Code 128 (Universal)"}, {BarcodeSymbology::ean13, "EAN-13 (Retail 13-digit)"},
    {BarcodeSymbology::ean8, "EAN-8 (Compact 8-digit)"}, {BarcodeSymbology::code39, "Code 39 (Alphanumeric)"},
    {BarcodeSymbology::upca, "UPC-A (12-digit)"},         {BarcodeSymbology::qr, "QR Code (2D)"},
};
constexpr Choice<TaxType> kTaxModes[] = {
    {TaxType::exclusive, "Tax Exclusive"}, {TaxType::inclusive, "Tax Inclusive"}, {TaxType::none, "No Tax"}};

// Stores the enum as an int in the item's data. The activated handlers cast that int back to the
// enum, and showKind() searches by the same int, so the three have to agree on the type.
template <typename Kind, std::size_t N>
void fillKinds(QComboBox* box, const Choice<Kind> (&choices)[N])
{
    for (const Choice<Kind>& c : choices)
        box->addItem(translate(QString::fromLatin1(c.label)), int(c.value));
}

// Selects the entry whose data equals the value. findData() gives -1 for a value that is not in
// the table, and entry 0 is shown instead of an empty box; the form itself is not changed by that.
template <typename Kind>
void showKind(QComboBox* box, Kind value)
{
    const int at = box->findData(int(value));
    box->setCurrentIndex(at < 0 ? 0 : at);
}

// Names of the catalogue's entries of a type, each once, in the store's order.
QStringList attributeNames(AttributeType type, const std::function<bool(const ItemAttributeModel&)>& keep = {})
{
    QStringList names;
    for (const ItemAttributeModel& a : itemAttributesProvider().ofType(type))
        if (a.isActive && !names.contains(a.name) && (!keep || keep(a)))
            names << a.name;
    return names;
}

// Fills a drop-down of names after its first item; shows the value when it is listed, else the
// first item, and the form keeps its value until the user picks.
void fillNames(QComboBox* box, const QString& first, const QStringList& names, const std::optional<QString>& value,
               const std::function<QString(const QString&)>& shown = {})
{
    // Clearing and refilling moves the current index several times. Blocking the box's signals
    // keeps listeners from seeing those steps as changes of choice.
    const QSignalBlocker quiet(box);
    box->clear();
    // The unit boxes pass an empty first text and so get no "None" entry. Their index 0 is then a
    // real unit, which is what shows when the form's unit is not listed.
    if (!first.isEmpty())
        box->addItem(first, QVariant());
    // The raw name is kept as item data even when another text is shown, so the form stores the
    // catalogue's name and not its translated form.
    for (const QString& n : names)
        box->addItem(shown ? shown(n) : n, n);
    const int at = value ? box->findData(*value) : -1;
    box->setCurrentIndex(at < 0 ? 0 : at);
}

// Turns a picked item back into a form value. The leading "None" or "Unassigned" item carries an
// invalid QVariant, so picking it yields an empty optional and clears the value, whatever language
// its text is in.
std::optional<QString> pickedName(QComboBox* box, int index)
{
    const QVariant v = box->itemData(index);
    return v.isValid() && !v.toString().isEmpty() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// Makes an icon-only button for the app bar. With no visible text, the tip also serves as the
// accessible name for screen readers.
QToolButton* labelBarTool(IconKind icon, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setIcon(makeIcon(icon, Qt::white, 24));
    b->setIconSize(QSize(24, 24));
    b->setMinimumSize(40, 40);
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    return b;
}

} // namespace

// Prepares m_form first, then builds the widgets, then fills them, then starts listening to the
// stores. A given product means editing, and in that case initialBarcode is not used; it only
// seeds a new product's blank form.
AddInventoryScreen::AddInventoryScreen(std::optional<ProductModel> product, QString initialBarcode, QWidget* parent)
    : QWidget(parent), m_product(std::move(product))
{
    setObjectName("addInventoryScreen");
    setAttribute(Qt::WA_StyledBackground);
    if (m_product) {
        const std::optional<QString> stored = ProductImageStorage::instance().getImage(m_product->businessId, m_product->id);
        m_form = product_form::of(*m_product, stored);
    } else {
        m_form = product_form::blank(initialBarcode);
    }
    // A snapshot of the form before any user change. saveItem() hands it to product_form::editOf()
    // together with the current values, so it must be taken here and stay untouched afterwards.
    m_opened = m_form;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(translate(isEditing() ? QStringLiteral("Edit Product") : QStringLiteral("Add Product / Item")), this);
    connect(m_bar, &AppBar::backRequested, this, [this] { close(false); });
    auto* lists = new QToolButton(m_bar);
    lists->setObjectName("addInventoryLists");
    lists->setText(translate(QStringLiteral("Lists")));
    lists->setAutoRaise(true);
    lists->setMinimumHeight(40);
    lists->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: 600; padding: 0 8px; }"));
    connect(lists, &QToolButton::clicked, this, [this] { StockAttributeManagerSheet::open(this); });
    // The buttons join the bar's own row only if its layout is a QHBoxLayout. The print button
    // exists only when editing, since its handler dereferences m_product.
    if (auto* row = qobject_cast<QHBoxLayout*>(m_bar->layout())) {
        row->addWidget(lists);
        if (isEditing()) {
            QToolButton* print = labelBarTool(IconKind::printer, translate(QStringLiteral("Print Label")), m_bar);
            print->setObjectName("addInventoryPrintLabel");
            connect(print, &QToolButton::clicked, this, [this] {
                // Sends the product as it was passed to the constructor. Changes typed on this
                // page but not yet saved are not part of it.
                startDetached(routerProvider().push(QStringLiteral("/barcode-studio"), QVariantMap{{"product", QVariant::fromValue(*m_product)}}));
            });
            row->addWidget(print);
        }
    }
    column->addWidget(m_bar);

    auto* body = new QWidget;
    body->setObjectName("addInventoryBody");
    auto* sections = new QVBoxLayout(body);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(16);
    sections->addWidget(buildIdentity());
    sections->addWidget(buildBarcode());
    sections->addWidget(buildUnits());
    sections->addWidget(buildPricing());
    sections->addWidget(buildStock());
    m_variations = new ProductVariationsSection;
    m_bundle = new ProductBundleSection;
    m_serials = new ProductSerialsSection;
    sections->addWidget(m_variations);
    sections->addWidget(m_bundle);
    sections->addWidget(m_serials);
    connect(m_variations, &ProductVariationsSection::addRequested, this, [this] { startDetached(addVariationDialog()); });
    connect(m_bundle, &ProductBundleSection::addRequested, this, [this] { startDetached(addComboItemDialog()); });
    connect(m_serials, &ProductSerialsSection::scanRequested, this, [this] { startDetached(scanIntoSerials()); });
    m_save = new KitButton(translate(isEditing() ? QStringLiteral("Update Product") : QStringLiteral("Save Product")), ButtonKind::filled,
                           IconKind::check);
    m_save->setObjectName("addInventorySave");
    m_save->setMinimumHeight(48);
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(saveItem()); });
    sections->addWidget(m_save);
    // Placing the body in the column makes everything built above a descendant of this screen.
    // field() and choice() search descendants by object name, so they can find these widgets only
    // from here on.
    column->addWidget(scrollColumn(body, ScrollColumnParams{.maxWidth = 880, .margins = {16, 16, 16, 28}}), 1);

    // Must come after the sections are in the widget tree and after m_variations, m_bundle and
    // m_serials exist. fill() looks widgets up by name and reaches values(), which reads all three
    // lists.
    fill();
    // A change in the attribute or supplier store refills the drop-downs from m_form, so the
    // user's picks survive the refill. The currency only affects the symbol in the margin line, so
    // refreshing that line is enough.
    connect(&itemAttributesProvider(), &Notifier::changed, this, &AddInventoryScreen::refreshChoices);
    connect(&suppliersProvider(), &Notifier::changed, this, &AddInventoryScreen::refreshChoices);
    connect(&currencyProvider(), &Notifier::changed, this, &AddInventoryScreen::refreshMargin);
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
}

// Coroutines hold only a weak_ptr to m_alive and test expired(), not the flag's value. They stop
// because the shared pointer dies with the screen, so a strong copy kept elsewhere would let them
// run on against a destroyed page.
AddInventoryScreen::~AddInventoryScreen()
{
    *m_alive = false;
}

// Finds a text field by the object name given to it in a build method. The result is null for an
// unknown name and callers use it unchecked, so a renamed field must also be renamed in fill(),
// values() and the refresh methods.
LabeledField* AddInventoryScreen::field(const char* objectName) const
{
    return findChild<LabeledField*>(QLatin1String(objectName));
}

// The same lookup for drop-downs, with the same rule: the name has to match one created in a build
// method, and the widget must already be inside this screen.
EditorChoice* AddInventoryScreen::choice(const char* objectName) const
{
    return findChild<EditorChoice*>(QLatin1String(objectName));
}

// Builds the photo button, the names, the item type and the classification drop-downs. Handlers
// use activated, which Qt emits for user picks only, so filling a box from code never writes back
// to m_form.
QWidget* AddInventoryScreen::buildIdentity()
{
    EditorSection s = editorSection(IconKind::category, translate(QStringLiteral("Item Identity & Classification")), "identitySection");
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    m_photo = new QPushButton;
    m_photo->setObjectName("addInventoryPhoto");
    m_photo->setFixedSize(78, 78);
    m_photo->setFlat(true);
    m_photo->setAccessibleName(translate(QStringLiteral("Photo")));
    auto* photoLayout = new QVBoxLayout(m_photo);
    photoLayout->setContentsMargins(4, 4, 4, 4);
    photoLayout->setSpacing(0);
    m_photoView = new EntityAvatar(EntityAvatar::Params{.fallbackIcon = IconKind::image, .radius = 26, .isSquare = true}, m_photo);
    m_photoView->setObjectName("addInventoryPhotoView");
    // Lets clicks on the avatar pass to the photo button beneath it; the caption below gets the
    // same treatment. Without this the middle of the button could fail to open the picker.
    m_photoView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The button is 78 high with margins of 4 above and below, so a 52 high avatar leaves 78 - 8 -
    // 52 = 18 for the caption.
    m_photoView->setFixedSize(52, 52);
    photoLayout->addWidget(m_photoView, 0, Qt::AlignHCenter);
    m_photoCaption = new QLabel(translate(QStringLiteral("Photo")), m_photo);
    m_photoCaption->setObjectName("addInventoryPhotoCaption");
    m_photoCaption->setAlignment(Qt::AlignCenter);
    m_photoCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    photoLayout->addWidget(m_photoCaption);
    m_photoSpinner = new Spinner(28, m_photo);
    m_photoSpinner->setObjectName("addInventoryPhotoSpinner");
    // The spinner sits outside the layout and is centred by hand: (78 - 28) / 2 = 25. Changing the
    // size of the button or the spinner means working this out again.
    m_photoSpinner->move(25, 25);
    connect(m_photo, &QPushButton::clicked, this, [this] { startDetached(pickImage()); });
    top->addWidget(m_photo, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(8);
    names->addWidget(editorField(translate(QStringLiteral("Product / Item Name *")), "addInventoryName"));
    names->addWidget(editorField(translate(QStringLiteral("Alternative / Urdu Name")), "addInventoryAltName"));
    m_removePhoto = new KitButton(translate(QStringLiteral("Remove Photo")), ButtonKind::text);
    m_removePhoto->setObjectName("addInventoryRemovePhoto");
    m_removePhoto->setStyleSheet(QStringLiteral("color: %1;").arg(kMarginLoss.name()));
    connect(m_removePhoto, &QPushButton::clicked, this, &AddInventoryScreen::clearSelectedImage);
    names->addWidget(m_removePhoto, 0, Qt::AlignLeading);
    top->addLayout(names, 1);
    s.body->addLayout(top);

    auto* typeRow = new EditorRow;
    auto* type = new EditorChoice(translate(QStringLiteral("Item Type")), "addInventoryItemType");
    fillKinds(type->combo(), kItemTypes);
    // Switching the type only changes which sections are visible, so an entry made under one type
    // is still there if the user switches back.
    connect(type->combo(), &QComboBox::activated, this, [this, type](int index) {
        m_form.itemType = ItemType(type->combo()->itemData(index).toInt());
        refreshTypeParts();
    });
    typeRow->add(type);
    typeRow->add(editorField(translate(QStringLiteral("SKU / Item Code")), "addInventorySku"));
    s.body->addWidget(typeRow);

    auto* classRow = new EditorRow;
    auto* category = new EditorChoice(translate(QStringLiteral("Category")), "addInventoryCategory", true);
    auto* sub = new EditorChoice(translate(QStringLiteral("Sub-Category")), "addInventorySubCategory", true);
    classRow->add(category);
    classRow->add(sub);
    s.body->addWidget(classRow);
    auto* placeRow = new EditorRow;
    auto* brand = new EditorChoice(translate(QStringLiteral("Brand")), "addInventoryBrand", true);
    auto* rack = new EditorChoice(translate(QStringLiteral("Rack / Shelf")), "addInventoryRack", true);
    placeRow->add(brand);
    placeRow->add(rack);
    s.body->addWidget(placeRow);
    auto* supplier = new EditorChoice(translate(QStringLiteral("Preferred Supplier")), "addInventorySupplier");
    s.body->addWidget(supplier);

    // A new category drops the chosen sub-category, which may belong to the old one.
    // refreshChoices() then narrows the sub-category list to the new parent.
    connect(category->combo(), &QComboBox::activated, this, [this, category](int index) {
        m_form.categoryName = pickedName(category->combo(), index);
        m_form.subCategoryName.reset();
        refreshChoices();
    });
    connect(sub->combo(), &QComboBox::activated, this, [this, sub](int index) { m_form.subCategoryName = pickedName(sub->combo(), index); });
    connect(brand->combo(), &QComboBox::activated, this, [this, brand](int index) { m_form.brandName = pickedName(brand->combo(), index); });
    connect(rack->combo(), &QComboBox::activated, this, [this, rack](int index) { m_form.rackLocation = pickedName(rack->combo(), index); });
    // The drop-down carries the supplier's id, while the form stores both id and name. The name is
    // cleared first and then looked up again, so a pick whose supplier has left the list keeps no
    // name from the earlier choice.
    connect(supplier->combo(), &QComboBox::activated, this, [this, supplier](int index) {
        m_form.supplierId = pickedName(supplier->combo(), index);
        m_form.supplierName.reset();
        // This test is needed because two empty optionals compare equal. Without it, picking
        // "None" would match the first supplier that has no id and store that supplier's name.
        if (m_form.supplierId)
            for (const SupplierModel& s : suppliersProvider().state().listOrEmpty())
                if (s.id == m_form.supplierId) {
                    m_form.supplierName = s.name;
                    break;
                }
    });
    // The number identifies the drop-down to quickAdd(), where it indexes kTypes: 0 category, 1
    // sub-category, 2 brand, 3 rack. Both orders must stay the same. Capturing it by value gives
    // each button its own number.
    int which = 0;
    for (EditorChoice* c : {category, sub, brand, rack}) {
        connect(c->addButton(), &QToolButton::clicked, this, [this, which] { startDetached(quickAdd(which)); });
        ++which;
    }
    return s.card;
}

// Builds the code field with its scan and generate buttons, the format choice and the live
// preview. The preview depends on two inputs, the text and the format, and each has its own
// connection to refreshBarcodePreview().
QWidget* AddInventoryScreen::buildBarcode()
{
    EditorSection s = editorSection(IconKind::qrCode, translate(QStringLiteral("Barcode & Live Preview")), "barcodeSection");
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    LabeledField* code = editorField(translate(QStringLiteral("Barcode Number / Scan")), "addInventoryBarcode");
    line->addWidget(code, 1);
    const auto square = [](const char* name, IconKind icon, const QString& tip, const QColor& fill) {
        auto* b = new QToolButton;
        b->setObjectName(QLatin1String(name));
        b->setIcon(makeIcon(icon, Qt::white, 22));
        b->setFixedSize(44, 44);
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 10px; }").arg(fill.name()));
        return b;
    };
    m_scan = square("addInventoryScan", IconKind::camera, translate(QStringLiteral("Scan with Camera")), KitTheme::colors().primary);
    QToolButton* generate = square("addInventoryGenerate", IconKind::sync, translate(QStringLiteral("Auto-Generate Unique Barcode")), kMarginGain);
    line->addWidget(m_scan, 0, Qt::AlignBottom);
    line->addWidget(generate, 0, Qt::AlignBottom);
    s.body->addLayout(line);
    connect(m_scan, &QToolButton::clicked, this, [this] { startDetached(scanIntoBarcode()); });
    connect(generate, &QToolButton::clicked, this, &AddInventoryScreen::autoGenerateBarcode);
    // Scanning and generating only set the field's text and do not redraw the preview themselves,
    // so this connection is what links the preview to the code.
    connect(code, &LabeledField::textChanged, this, &AddInventoryScreen::refreshBarcodePreview);

    auto* format = new EditorChoice(translate(QStringLiteral("Barcode Format / Symbology")), "addInventoryFormat");
    fillKinds(format->combo(), kFormats);
    connect(format->combo(), &QComboBox::activated, this, [this, format](int index) {
        m_form.barcodeSymbology = BarcodeSymbology(format->combo()->itemData(index).toInt());
        refreshBarcodePreview();
    });
    s.body->addWidget(format);

    m_preview = new QFrame;
    m_preview->setObjectName("addInventoryPreview");
    auto* preview = new QVBoxLayout(m_preview);
    preview->setContentsMargins(12, 12, 12, 12);
    preview->setSpacing(4);
    m_previewImage = new QLabel;
    m_previewImage->setObjectName("addInventoryPreviewImage");
    m_previewImage->setAlignment(Qt::AlignCenter);
    m_previewText = new QLabel;
    m_previewText->setObjectName("addInventoryPreviewText");
    m_previewText->setAlignment(Qt::AlignCenter);
    // QLabel otherwise guesses whether a text is rich text. Plain text makes a code such as
    // "<b>12</b>" appear character for character.
    m_previewText->setTextFormat(Qt::PlainText);
    QFont small = m_previewText->font();
    small.setPointSize(11);
    m_previewText->setFont(small);
    m_previewNote = new QLabel(translate(QStringLiteral("Using Code 128 preview (data format differs from selected numeric symbology)")));
    m_previewNote->setObjectName("addInventoryPreviewNote");
    m_previewNote->setWordWrap(true);
    m_previewNote->setAlignment(Qt::AlignCenter);
    m_previewNote->setStyleSheet(QStringLiteral("color: %1;").arg(kPreviewNote.name()));
    preview->addWidget(m_previewImage);
    preview->addWidget(m_previewText);
    preview->addWidget(m_previewNote);
    // Uses fixed white and black instead of theme colours, so the preview keeps its contrast in a
    // dark theme. The selector with the object name limits the white background to this frame.
    m_preview->setStyleSheet(QStringLiteral("QFrame#addInventoryPreview { background: white; border-radius: 10px; } QLabel { color: black; }"));
    s.body->addWidget(m_preview);
    return s.card;
}

// Builds the single or dual unit switch and the conversion row. In single mode the purchase unit
// always follows the sale unit, and refreshUnits() hides the purchase unit and the ratio.
QWidget* AddInventoryScreen::buildUnits()
{
    EditorSection s = editorSection(IconKind::warehouse, translate(QStringLiteral("Units & Pack Conversion")), "unitsSection");
    auto* chipRow = new QWidget;
    chipRow->setObjectName("addInventoryUnitChips");
    auto* chips = new FlowLayout(chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    KitButton* single = chipButton(translate(QStringLiteral("Single Unit")), nullptr);
    single->setObjectName("addInventorySingleUnit");
    KitButton* dual = chipButton(translate(QStringLiteral("Dual Unit (Buy Carton / Sell Pcs)")), nullptr);
    dual->setObjectName("addInventoryDualUnit");
    // The order is fixed: refreshUnits() marks index 0 for single and index 1 for dual.
    m_unitChips = {single, dual};
    chips->addWidget(single);
    chips->addWidget(dual);
    s.body->addWidget(chipRow);
    connect(single, &QPushButton::clicked, this, [this] { setUnitType(UnitType::single); });
    connect(dual, &QPushButton::clicked, this, [this] { setUnitType(UnitType::dual); });

    auto* row = new EditorRow;
    auto* purchase = new EditorChoice(translate(QStringLiteral("Purchase Unit")), "addInventoryPurchaseUnit");
    auto* sale = new EditorChoice(translate(QStringLiteral("Unit")), "addInventorySaleUnit");
    // Created without a label because the text depends on both units; refreshUnits() writes it,
    // for example "1 Carton = ? Pcs".
    LabeledField* ratio = editorField(QString(), "addInventoryRatio", true);
    row->add(purchase);
    row->add(sale);
    row->add(ratio);
    s.body->addWidget(row);
    connect(purchase->combo(), &QComboBox::activated, this, [this, purchase](int index) {
        m_form.purchaseUnit = purchase->combo()->itemData(index).toString();
        refreshUnits();
    });
    connect(sale->combo(), &QComboBox::activated, this, [this, sale](int index) {
        m_form.saleUnit = sale->combo()->itemData(index).toString();
        // Keeps both units equal in single mode. The hidden purchase box is not updated here;
        // setUnitType() refills it through refreshChoices() when the user switches to dual.
        if (m_form.unitType == UnitType::single)
            m_form.purchaseUnit = m_form.saleUnit;
        refreshUnits();
    });
    connect(ratio, &LabeledField::textChanged, this, &AddInventoryScreen::refreshMargin);
    return s.card;
}

// Builds the prices, tax, discount and the margin line. Besides unit and currency changes, only
// cost, selling price and ratio trigger a new margin, so a margin rule that came to use another
// field here would need that field connected too.
QWidget* AddInventoryScreen::buildPricing()
{
    EditorSection s = editorSection(IconKind::cash, translate(QStringLiteral("Pricing, Wholesale & Margin")), "pricingSection");
    auto* prices = new EditorRow;
    LabeledField* cost = editorField(translate(QStringLiteral("Purchase / Cost Price")), "addInventoryPurchasePrice", true);
    LabeledField* selling = editorField(translate(QStringLiteral("Retail Selling Price *")), "addInventorySellingPrice", true);
    prices->add(cost);
    prices->add(selling);
    s.body->addWidget(prices);
    auto* tiers = new EditorRow;
    tiers->add(editorField(translate(QStringLiteral("Wholesale Price")), "addInventoryWholesale", true));
    tiers->add(editorField(translate(QStringLiteral("Special / MRP Price")), "addInventorySpecial", true));
    s.body->addWidget(tiers);
    auto* tax = new EditorRow(700);
    tax->add(editorField(translate(QStringLiteral("Tax Rate %")), "addInventoryTaxRate", true));
    auto* mode = new EditorChoice(translate(QStringLiteral("Tax Mode")), "addInventoryTaxMode");
    fillKinds(mode->combo(), kTaxModes);
    connect(mode->combo(), &QComboBox::activated, this,
            [this, mode](int index) { m_form.taxType = TaxType(mode->combo()->itemData(index).toInt()); });
    tax->add(mode);
    tax->add(editorField(translate(QStringLiteral("Item Disc %")), "addInventoryDiscount", true));
    s.body->addWidget(tax);

    m_marginBox = new QFrame;
    m_marginBox->setObjectName("addInventoryMarginBox");
    auto* line = new QHBoxLayout(m_marginBox);
    line->setContentsMargins(12, 8, 12, 8);
    m_margin = new QLabel;
    m_margin->setObjectName("addInventoryMargin");
    m_margin->setWordWrap(true);
    m_packRetail = new QLabel;
    m_packRetail->setObjectName("addInventoryPackRetail");
    m_packRetail->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    m_packRetail->setWordWrap(true);
    line->addWidget(m_margin, 1);
    line->addWidget(m_packRetail);
    // The box keeps its place while no margin shows, so typing a price moves no field under the pointer.
    QSizePolicy kept = m_marginBox->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    m_marginBox->setSizePolicy(kept);
    s.body->addWidget(m_marginBox);
    connect(cost, &LabeledField::textChanged, this, &AddInventoryScreen::refreshMargin);
    connect(selling, &LabeledField::textChanged, this, &AddInventoryScreen::refreshMargin);
    return s.card;
}

// Builds stock, batch, expiry, warranty and loyalty. The stock row is kept in m_stockRow so that
// refreshTypeParts() can hide the quantity and the low stock alert together for a service.
QWidget* AddInventoryScreen::buildStock()
{
    EditorSection s = editorSection(IconKind::calendar, translate(QStringLiteral("Stock, Expiry & Tracking")), "stockSection");
    auto* stockRow = new EditorRow;
    m_stockRow = stockRow;
    // The label is set in refreshUnits(), since it depends on the sale unit and on whether a
    // product is being edited: "Opening Stock (Pcs)" for a new one, "Current Stock (Pcs)" for an
    // existing one.
    stockRow->add(editorField(QString(), "addInventoryStock", true));
    stockRow->add(editorField(translate(QStringLiteral("Low Stock Alert")), "addInventoryLowStock", true));
    s.body->addWidget(stockRow);

    auto* batchRow = new EditorRow;
    batchRow->add(editorField(translate(QStringLiteral("Batch No.")), "addInventoryBatch"));
    auto* expiryBox = new QWidget;
    auto* expiryLine = new QHBoxLayout(expiryBox);
    expiryLine->setContentsMargins(0, 0, 0, 0);
    expiryLine->setSpacing(4);
    m_expiry = new QPushButton;
    m_expiry->setObjectName("addInventoryExpiry");
    m_expiry->setMinimumHeight(50);
    m_expiry->setAccessibleName(translate(QStringLiteral("Set Expiry Date")));
    // The button gets a layout of its own so that the icon and the date can be separate labels,
    // with the date coloured on its own. Both labels let the mouse through, so a click anywhere on
    // them opens the calendar.
    auto* expiryInner = new QHBoxLayout(m_expiry);
    expiryInner->setContentsMargins(12, 0, 8, 0);
    expiryInner->setSpacing(8);
    auto* calendarMark = new QLabel(m_expiry);
    calendarMark->setObjectName("addInventoryExpiryIcon");
    calendarMark->setPixmap(makeIcon(IconKind::calendar, KitTheme::colors().primary, 20).pixmap(20, 20));
    calendarMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    expiryInner->addWidget(calendarMark);
    m_expiryText = new QLabel(m_expiry);
    m_expiryText->setObjectName("addInventoryExpiryText");
    m_expiryText->setAttribute(Qt::WA_TransparentForMouseEvents);
    expiryInner->addWidget(m_expiryText, 1);
    m_expiryClear = new QToolButton;
    m_expiryClear->setObjectName("addInventoryExpiryClear");
    m_expiryClear->setIcon(makeIcon(IconKind::close, kMarginLoss, 18));
    m_expiryClear->setAutoRaise(true);
    m_expiryClear->setToolTip(translate(QStringLiteral("Remove")));
    m_expiryClear->setAccessibleName(m_expiryClear->toolTip());
    expiryLine->addWidget(m_expiry, 1);
    expiryLine->addWidget(m_expiryClear);
    // Level with the batch field, which has its label above it.
    batchRow->add(expiryBox, 1, Qt::AlignBottom);
    s.body->addWidget(batchRow);
    connect(m_expiry, &QPushButton::clicked, this, [this] { startDetached(pickExpiryDate()); });
    connect(m_expiryClear, &QToolButton::clicked, this, &AddInventoryScreen::clearExpiryDate);

    auto* moreRow = new EditorRow;
    moreRow->add(editorField(translate(QStringLiteral("Warranty Info (e.g. 1 Year)")), "addInventoryWarranty"));
    moreRow->add(editorField(translate(QStringLiteral("Loyalty Points")), "addInventoryLoyalty", true));
    s.body->addWidget(moreRow);
    return s.card;
}

// Copies m_form into the widgets and then brings every dependent part up to date. It changes
// nothing in m_form, so m_opened still equals the form after loading.
void AddInventoryScreen::fill()
{
    const ProductFormValues& f = m_form;
    // Each name here must also be created in a build method and read back in values(). A field
    // added here but left out of values() would show its text and then lose the user's edits on
    // saving.
    const QList<std::pair<const char*, QString>> texts{
        {"addInventoryName", f.name},
        {"addInventoryAltName", f.alternativeName},
        {"addInventorySku", f.sku},
        {"addInventoryBarcode", f.barcode},
        {"addInventoryRatio", f.ratio},
        {"addInventoryPurchasePrice", f.purchasePrice},
        {"addInventorySellingPrice", f.sellingPrice},
        {"addInventoryWholesale", f.wholesalePrice},
        {"addInventorySpecial", f.specialPrice},
        {"addInventoryTaxRate", f.taxRate},
        {"addInventoryDiscount", f.discount},
        {"addInventoryStock", f.stock},
        {"addInventoryLowStock", f.lowStock},
        {"addInventoryBatch", f.batch},
        {"addInventoryWarranty", f.warranty},
        {"addInventoryLoyalty", f.loyaltyPoints},
    };
    for (const auto& [name, text] : texts)
        field(name)->setText(text);
    showKind(choice("addInventoryItemType")->combo(), f.itemType);
    showKind(choice("addInventoryFormat")->combo(), f.barcodeSymbology);
    showKind(choice("addInventoryTaxMode")->combo(), f.taxType);
    m_variations->setVariations(f.variations);
    m_bundle->setItems(f.comboItems);
    m_serials->setSerials(f.serials);
    refreshChoices();
    refreshTypeParts();
    refreshPhoto();
    refreshExpiry();
    refreshMargin();
    refreshBarcodePreview();
}

// Starts from a copy of m_form for the choices, photo and expiry, then overwrites the text and the
// lists from the widgets. The text members of m_form itself stay as they were on opening, so code
// that needs what the user typed must call this and not read m_form.
ProductFormValues AddInventoryScreen::values() const
{
    ProductFormValues v = m_form;
    v.name = field("addInventoryName")->text();
    v.alternativeName = field("addInventoryAltName")->text();
    v.sku = field("addInventorySku")->text();
    v.barcode = field("addInventoryBarcode")->text();
    v.ratio = field("addInventoryRatio")->text();
    v.purchasePrice = field("addInventoryPurchasePrice")->text();
    v.sellingPrice = field("addInventorySellingPrice")->text();
    v.wholesalePrice = field("addInventoryWholesale")->text();
    v.specialPrice = field("addInventorySpecial")->text();
    v.taxRate = field("addInventoryTaxRate")->text();
    v.discount = field("addInventoryDiscount")->text();
    v.stock = field("addInventoryStock")->text();
    v.lowStock = field("addInventoryLowStock")->text();
    v.batch = field("addInventoryBatch")->text();
    v.warranty = field("addInventoryWarranty")->text();
    v.loyaltyPoints = field("addInventoryLoyalty")->text();
    v.variations = m_variations->variations();
    v.comboItems = m_bundle->items();
    v.serials = m_serials->serials();
    return v;
}

// Refills every name drop-down from the stores and selects what m_form holds, without changing
// m_form. It ends in refreshUnits(), which in turn calls refreshMargin(), so one call also updates
// the unit labels and the margin.
void AddInventoryScreen::refreshChoices()
{
    const std::optional<QString> category = m_form.categoryName;
    fillNames(choice("addInventoryCategory")->combo(), translate(QStringLiteral("None")), attributeNames(AttributeType::category),
              m_form.categoryName);
    fillNames(choice("addInventorySubCategory")->combo(), translate(QStringLiteral("None")),
              attributeNames(AttributeType::subCategory,
                             [&category](const ItemAttributeModel& a) {
                                 const QString parent = a.parentName.value_or(QString()).trimmed();
                                 // With no category chosen, all sub-categories are offered.
                                 // Otherwise an entry is kept if it has no parent or its parent is
                                 // exactly the chosen category: under "Drinks", one with parent "
                                 // Drinks " stays because the parent is trimmed, and one with
                                 // parent "Snacks" goes.
                                 return !category || parent.isEmpty() || parent == *category;
                             }),
              m_form.subCategoryName);
    fillNames(choice("addInventoryBrand")->combo(), translate(QStringLiteral("None")), attributeNames(AttributeType::brand), m_form.brandName);
    fillNames(choice("addInventoryRack")->combo(), translate(QStringLiteral("Unassigned")), attributeNames(AttributeType::rack),
              m_form.rackLocation);
    QStringList units = attributeNames(AttributeType::unit);
    // Guarantees at least one unit even when the catalogue has none, which matters because the
    // unit boxes have no "None" entry. If "Pcs" is already listed, it keeps its place.
    if (!units.contains(QStringLiteral("Pcs")))
        units.prepend(QStringLiteral("Pcs"));
    const auto unitShown = [](const QString& unit) { return shownUnit(unit); };
    fillNames(choice("addInventoryPurchaseUnit")->combo(), QString(), units, m_form.purchaseUnit, unitShown);
    fillNames(choice("addInventorySaleUnit")->combo(), QString(), units, m_form.saleUnit, unitShown);

    EditorChoice* supplier = choice("addInventorySupplier");
    QComboBox* box = supplier->combo();
    const QList<SupplierModel> suppliers = suppliersProvider().state().listOrEmpty();
    {
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItem(translate(QStringLiteral("None")), QVariant());
        // A supplier without an id cannot be referred to from the form, so it is not offered.
        for (const SupplierModel& s : suppliers)
            if (s.id)
                box->addItem(s.name, *s.id);
        // A stored supplier that is no longer listed shows as "None", but m_form keeps its id
        // until the user picks something.
        const int at = m_form.supplierId ? box->findData(*m_form.supplierId) : -1;
        box->setCurrentIndex(at < 0 ? 0 : at);
    }
    supplier->setVisible(!suppliers.isEmpty());
    refreshUnits();
}

// Only visibility changes here. Hidden sections keep their entries and values() still returns
// them, so code that uses the values has to look at the item type as well.
void AddInventoryScreen::refreshTypeParts()
{
    const ItemType t = m_form.itemType;
    m_variations->setVisible(t == ItemType::variation);
    m_bundle->setVisible(t == ItemType::combo);
    m_serials->setVisible(t == ItemType::imei || t == ItemType::serial);
    m_stockRow->setVisible(t != ItemType::service);
}

// Going to single makes the purchase unit equal to the sale unit and sets the ratio to 1. Carton,
// Pcs and 12 become Pcs, Pcs and 1, and switching back to dual keeps these; the old carton and 12
// are not restored. refreshChoices() is needed, not just refreshUnits(), because the purchase box
// must show the changed unit.
void AddInventoryScreen::setUnitType(UnitType type)
{
    m_form.unitType = type;
    if (type == UnitType::single) {
        m_form.purchaseUnit = m_form.saleUnit;
        field("addInventoryRatio")->setText(QStringLiteral("1"));
    }
    refreshChoices();
}

// Applies the unit type and names to the chips, labels and visibility, then recalculates the
// margin, whose text names the sale unit. It reads only m_form, so handlers must store the new
// unit before calling it.
void AddInventoryScreen::refreshUnits()
{
    const bool dual = m_form.unitType == UnitType::dual;
    markChosenChip(m_unitChips, dual ? 1 : 0);
    choice("addInventoryPurchaseUnit")->setVisible(dual);
    choice("addInventorySaleUnit")->setLabel(translate(dual ? QStringLiteral("Sale Unit") : QStringLiteral("Unit")));
    LabeledField* ratio = field("addInventoryRatio");
    ratio->setVisible(dual);
    ratio->setLabel(QStringLiteral("1 ") + shownUnit(m_form.purchaseUnit) + QStringLiteral(" = ? ") + shownUnit(m_form.saleUnit));
    const QString stockLabel = translate(isEditing() ? QStringLiteral("Current Stock") : QStringLiteral("Opening Stock"));
    field("addInventoryStock")->setLabel(stockLabel + QStringLiteral(" (") + shownUnit(m_form.saleUnit) + u')');
    refreshMargin();
}

// Works from values(), so it reflects text that has not been saved. When product_form::margin()
// gives no result, the box is hidden but keeps its space.
void AddInventoryScreen::refreshMargin()
{
    const ProductFormValues v = values();
    const std::optional<ProductMargin> m = product_form::margin(v);
    m_marginBox->setVisible(m.has_value());
    if (!m) {
        // One line of text keeps the hidden box as tall as a shown one.
        m_margin->setText(translate(QStringLiteral("Profit Margin:")));
        m_packRetail->hide();
        return;
    }
    const QString symbol = currencyProvider().state().symbol();
    // Percent has one decimal and the amount two. With a percent of 25, a per-unit margin of 20
    // and the unit Pcs, the line reads "Profit Margin: 25.0% (", the currency symbol, then " 20.00
    // / Pcs)".
    m_margin->setText(translate(QStringLiteral("Profit Margin:")) + u' ' + QString::number(m->percent, 'f', 1) + QStringLiteral("% (") + symbol
                      + u' ' + QString::number(m->perUnit, 'f', 2) + QStringLiteral(" / ") + shownUnit(v.saleUnit) + u')');
    // A margin of exactly zero counts as a gain and is green; only a negative one is shown as a
    // loss.
    const QColor tint = m->percent >= 0 ? kMarginGain : kMarginLoss;
    m_margin->setProperty("loss", m->percent < 0);
    m_margin->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(tint.name()));
    m_marginBox->setStyleSheet(QStringLiteral("QFrame#addInventoryMarginBox { background: %1; border-radius: 8px; }").arg(KitTheme::rgba(tint, 0.1)));
    m_packRetail->setVisible(m->packRetail.has_value());
    // The pack price is optional and the label is hidden without it. It is rounded to a whole
    // number, so 1199.6 shows as 1200.
    if (m->packRetail)
        m_packRetail->setText(QStringLiteral("1 ") + shownUnit(v.purchaseUnit) + u' ' + translate(QStringLiteral("Retail:")) + u' ' + QString::number(*m->packRetail, 'f', 0));
}

// Shows one of three states: the spinner during an upload, the photo, or the placeholder with its
// caption. Remove Photo depends only on whether a photo is set, so it stays visible while a
// replacement for an existing photo is uploading.
void AddInventoryScreen::refreshPhoto()
{
    m_photoSpinner->setVisible(m_uploading);
    m_photoView->setVisible(!m_uploading);
    m_photoView->setPhotoUrl(m_form.photoUrl);
    m_photoCaption->setVisible(!m_uploading && !m_form.photoUrl);
    m_removePhoto->setVisible(m_form.photoUrl.has_value());
}

void AddInventoryScreen::refreshExpiry()
{
    const bool set = m_form.expiryDate.has_value();
    // The C locale keeps the month name in English in every app language, so 5 March 2026 appears
    // as "05 Mar 2026" after the translated "Exp:".
    m_expiryText->setText(set ? translate(QStringLiteral("Exp:")) + u' ' + QLocale::c().toString(m_form.expiryDate->date(), QStringLiteral("dd MMM yyyy"))
                              : translate(QStringLiteral("Set Expiry Date")));
    const ThemeColors& c = KitTheme::colors();
    m_expiryText->setStyleSheet(QStringLiteral("color: %1;").arg((set ? c.onSurface : c.bodyMedium).name()));
    m_expiryClear->setVisible(set);
}

// Trims the code for the preview only; values() returns the text as typed. An empty code hides the
// whole frame.
void AddInventoryScreen::refreshBarcodePreview()
{
    const QString text = field("addInventoryBarcode")->text().trimmed();
    m_preview->setVisible(!text.isEmpty());
    if (text.isEmpty())
        return;
    // The helper decides what can be drawn for the chosen format. The preview then shows the
    // resolved data and not the raw input, and the note appears when the helper reports that it
    // fell back.
    const SafeBarcode code = BarcodeLabelHelper::resolveSafeBarcode(toText(m_form.barcodeSymbology), text);
    const QImage drawn = drawSafeBarcode(code, QSize(220, 58));
    // If nothing could be drawn, the image label is emptied and hidden, while the text below it
    // still shows the code.
    m_previewImage->setPixmap(drawn.isNull() ? QPixmap() : QPixmap::fromImage(drawn));
    m_previewImage->setVisible(!drawn.isNull());
    m_previewText->setText(code.data);
    m_previewNote->setVisible(code.fellBack);
}

// Reapplies the colours that come from the theme, both at the end of construction and through
// KitTheme::follow(). It ends with refreshExpiry() because the date's text colour depends on the
// theme and on whether a date is set.
void AddInventoryScreen::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    setStyleSheet(QStringLiteral("#addInventoryScreen { background: %1; }").arg(c.background.name()));
    m_photo->setStyleSheet(QStringLiteral("QPushButton#addInventoryPhoto { background: %1; border: 1px dashed %2; border-radius: 14px; }")
                               .arg(c.fieldFill.name(), c.fieldBorder.name()));
    m_photoCaption->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(c.bodyMedium.name()));
    m_expiry->setStyleSheet(QStringLiteral("QPushButton#addInventoryExpiry { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                .arg(c.fieldFill.name(), c.fieldBorder.name()));
    refreshExpiry();
}

void AddInventoryScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A new product starts at its name; an edit leaves the focus where the user puts it.
    if (!isEditing() && !isAncestorOf(QApplication::focusWidget()))
        field("addInventoryName")->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Escape leaves the page just like the back button, with no result. Other keys go on to the base
// class.
void AddInventoryScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Leaves through the router and is unrelated to QWidget::close(), which this name hides. The page
// below receives true only after a successful save and an empty value otherwise. When there is
// nothing to go back to, the router goes to the inventory page instead.
void AddInventoryScreen::close(bool saved)
{
    AppRouter& router = routerProvider();
    if (router.canPop())
        router.pop(saved ? QVariant(true) : QVariant());
    else
        router.go(QStringLiteral("/inventory"));
}

// photoCleared records that the user removed the photo, which an empty photoUrl alone cannot tell
// from a product that never had one. saveItem() passes it on to the store when updating.
void AddInventoryScreen::clearSelectedImage()
{
    m_form.photoUrl.reset();
    m_form.photoCleared = true;
    refreshPhoto();
}

void AddInventoryScreen::clearExpiryDate()
{
    m_form.expiryDate.reset();
    refreshExpiry();
}

// Asks the store for a code in the format now chosen, so the format should be picked first. Any
// code already in the field is replaced.
void AddInventoryScreen::autoGenerateBarcode()
{
    field("addInventoryBarcode")->setText(productsProvider().generateBarcode(m_form.barcodeSymbology));
}

// The weak pointer is a local of the coroutine and outlives the screen, so it can be tested after
// the wait even if the page has closed meanwhile. A cancelled scan gives no code and leaves the
// field as it was.
QCoro::Task<> AddInventoryScreen::scanIntoBarcode()
{
    const std::weak_ptr<bool> alive = m_alive;
    BarcodeScannerOptions options;
    options.title = translate(QStringLiteral("Scan Product Barcode"));
    options.subtitle = translate(QStringLiteral("Point camera at item barcode or use USB scanner"));
    QCoro::Task<std::optional<QString>> scanning = showUniversalBarcodeScanner(this, std::move(options));
    const std::optional<QString> code = co_await std::move(scanning);
    if (alive.expired() || !code)
        co_return;
    field("addInventoryBarcode")->setText(*code);
}

// Works like scanIntoBarcode(), but the code goes to the serials section. The scanner's default
// subtitle is kept and only translated.
QCoro::Task<> AddInventoryScreen::scanIntoSerials()
{
    const std::weak_ptr<bool> alive = m_alive;
    BarcodeScannerOptions options;
    options.title = translate(QStringLiteral("Scan IMEI / Serial Number"));
    options.subtitle = translate(options.subtitle);
    QCoro::Task<std::optional<QString>> scanning = showUniversalBarcodeScanner(this, std::move(options));
    const std::optional<QString> code = co_await std::move(scanning);
    if (alive.expired() || !code)
        co_return;
    m_serials->addScanned(*code);
}

// Opens the dialog for a new catalogue entry and then selects that entry in the form. The argument
// must be 0 to 3, in the order set up in buildIdentity().
QCoro::Task<> AddInventoryScreen::quickAdd(int which)
{
    static constexpr AttributeType kTypes[] = {AttributeType::category, AttributeType::subCategory, AttributeType::brand, AttributeType::rack};
    const AttributeType type = kTypes[which];
    const std::weak_ptr<bool> alive = m_alive;
    // Only a sub-category has a parent, namely the category now chosen in the form; it is empty
    // when none is chosen.
    const std::optional<QString> parent = type == AttributeType::subCategory ? m_form.categoryName : std::nullopt;
    QCoro::Task<std::optional<QString>> asking = showQuickAddAttributeDialog(this, type, parent);
    const std::optional<QString> name = co_await std::move(asking);
    if (alive.expired() || !name)
        co_return;
    switch (type) {
    case AttributeType::category:
        m_form.categoryName = name;
        // As with a picked category, a new one makes the old sub-category meaningless, so it is
        // dropped.
        m_form.subCategoryName.reset();
        break;
    case AttributeType::subCategory: m_form.subCategoryName = name; break;
    case AttributeType::brand: m_form.brandName = name; break;
    default: m_form.rackLocation = name; break;
    }
    refreshChoices();
}

// Picks a photo and uploads it at once, before the product is saved. The form gets the new address
// only when the upload succeeds; after a failure the former photo stays.
QCoro::Task<> AddInventoryScreen::pickImage()
{
    const std::weak_ptr<bool> alive = m_alive;
    EntityMediaService& media = AppContext::current().service<EntityMediaService>();
    QCoro::Task<std::optional<QByteArray>> picking = media.pickImageBytesFromDevice();
    const std::optional<QByteArray> bytes = co_await std::move(picking);
    if (alive.expired() || !bytes || bytes->isEmpty())
        co_return;
    // Set only after a picture was really chosen, so cancelling never shows the spinner.
    // saveItem() passes this flag to product_form::refusal(), so it has to be reset on success and
    // on failure alike.
    m_uploading = true;
    refreshPhoto();
    // A new product has no id yet, so the upload gets one made from the current time in
    // milliseconds. It is used for this upload only and is not stored in the form.
    const QString id = isEditing() ? m_product->id : QStringLiteral("prod_%1").arg(Clock::instance().now().toMSecsSinceEpoch());
    const QString business = isEditing() ? m_product->businessId : QString();
    QCoro::Task<std::optional<QString>> uploading =
        media.uploadCompressedImage(id, MediaKind::product, *bytes, business, m_form.photoUrl.value_or(QString()));
    const std::optional<QString> url = co_await std::move(uploading);
    if (alive.expired())
        co_return;
    if (url && !url->isEmpty()) {
        m_form.photoUrl = url;
        // A new photo cancels an earlier removal. Otherwise removing one photo and adding another
        // would save the new one with the removal flag still set.
        m_form.photoCleared = false;
    }
    m_uploading = false;
    refreshPhoto();
}

QCoro::Task<> AddInventoryScreen::pickExpiryDate()
{
    const std::weak_ptr<bool> alive = m_alive;
    const QDateTime now = Clock::instance().now();
    // Opens at the stored expiry date, or else 15552000 / 86400 = 180 days ahead. From noon on 1
    // January 2025 that is 30 June 2025, and the calendar then runs from 1 January 2023 to 1
    // January 2040.
    const QDate initial = m_form.expiryDate ? m_form.expiryDate->date() : now.addSecs(15552000).date();
    const QDate first(now.date().year() - 2, 1, 1);
    const QDate last(now.date().year() + 15, 1, 1);
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Set Expiry Date")), this);
    dialog->setObjectName("addInventoryExpiryDialog");
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    KitButton* ok = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
    cancel->setObjectName("expiryCancel");
    ok->setObjectName("expiryOk");
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QCoro::Task<std::optional<QDate>> picking = pickDayIn(dialog, QStringLiteral("expiryCalendar"), initial, first, last);
    const std::optional<QDate> picked = co_await std::move(picking);
    if (alive.expired() || !picked)
        co_return;
    // The picker returns a day without a time, and the form stores it as midnight at the start of
    // that day in local time.
    m_form.expiryDate = QDateTime(*picked, QTime(0, 0));
    refreshExpiry();
}

QCoro::Task<> AddInventoryScreen::addVariationDialog()
{
    const std::weak_ptr<bool> alive = m_alive;
    const ProductFormValues v = values();
    // Prefills the variant from the text now in the fields, saved or not. The values are matched
    // by position, so the order must follow the members of VariantPrefill: format, purchase,
    // selling, wholesale.
    VariantPrefill prefill{v.barcodeSymbology, v.purchasePrice, v.sellingPrice, v.wholesalePrice};
    QCoro::Task<std::optional<ProductVariation>> asking = showAddVariantDialog(this, prefill);
    const std::optional<ProductVariation> added = co_await std::move(asking);
    if (alive.expired() || !added)
        co_return;
    m_variations->append(*added);
}

// Waits twice, once for the product list and once for the dialog, and checks after each wait that
// the page still exists.
QCoro::Task<> AddInventoryScreen::addComboItemDialog()
{
    const std::weak_ptr<bool> alive = m_alive;
    // Read from the file when asked, not from a catalogue held in memory.
    QCoro::Task<QueryOutcome<QList<ProductModel>>> reading =
        product_listing::ofActiveBusiness(AppContext::current(), {.scope = product_lookup::Scope::stockBook});
    const QueryOutcome<QList<ProductModel>> read = co_await reading;
    if (alive.expired())
        co_return;
    const QList<ProductModel> candidates =
        product_form::bundleCandidates(read.value.value_or(QList<ProductModel>()), isEditing() ? m_product->id : QString());
    if (candidates.isEmpty()) {
        SnackBar::show(window(), translate(QStringLiteral("Create regular products first before building a combo.")), SnackKind::info);
        co_return;
    }
    QCoro::Task<std::optional<ProductComboItem>> asking = showAddComboItemDialog(this, candidates);
    const std::optional<ProductComboItem> added = co_await std::move(asking);
    if (alive.expired() || !added)
        co_return;
    m_bundle->append(*added);
}

// Checks the form, writes it to the store and leaves the page on success. After a refused or
// failed save the page stays open with its input, and the user can try again.
QCoro::Task<> AddInventoryScreen::saveItem()
{
    // A tap that lands after a save went through, while the page is closing, must not add the
    // product a second time.
    if (m_saving || m_saved)
        co_return;
    // This copy is what gets saved. Anything typed while the store is still working is not
    // included.
    const ProductFormValues v = values();
    if (const std::optional<QString> refused = product_form::refusal(v, m_uploading)) {
        SnackBar::show(window(), translate(*refused), SnackKind::error, std::chrono::seconds(4));
        co_return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    // Set before the first wait, so a second tap during the save ends at the guard above.
    m_saving = true;
    m_save->setBusy(true);
    ProductNotifier& store = productsProvider();
    bool saved = false;
    if (isEditing()) {
        // Editing passes both the current values and the snapshot taken on opening to editOf(),
        // while a new product is built from the current values alone. The removal flag is a
        // separate argument and is passed only for an update.
        QCoro::Task<bool> updating = store.updateProduct(m_product->id, product_form::editOf(v, m_opened), v.photoCleared);
        saved = co_await std::move(updating);
    } else {
        QCoro::Task<bool> adding = store.addProduct(product_form::draftOf(v));
        saved = co_await std::move(adding);
    }
    // The store may finish after the page has gone, so this check must come before any member is
    // touched.
    if (alive.expired())
        co_return;
    m_saving = false;
    m_save->setBusy(false);
    if (!saved) {
        SnackBar::show(window(), translate(QStringLiteral("Could not save item (check permissions)")), SnackKind::error, std::chrono::seconds(4));
        co_return;
    }
    // Unlike m_saving, this is never reset: once saved, the page accepts no further save, and the
    // button stays disabled while the page closes.
    m_saved = true;
    m_save->setEnabled(false);
    // Shown on the window and not on this page, because the page is left on the next line.
    SnackBar::show(window(), translate(isEditing() ? QStringLiteral("Item updated!") : QStringLiteral("Item saved!")),
                   SnackKind::success);
    close(true);
}

} // namespace tv

#include "moc_add_inventory_screen.cpp"
