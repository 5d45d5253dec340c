#pragma once
// The product editor's fields as the user typed them, how a product fills them, and how they
// are read back into a new product or an edit: the save rules, apart from the widgets.
#include "features/products/models/product_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace tv {

struct ProductFormValues {
    QString name{};
    QString alternativeName{};
    ItemType itemType = ItemType::standard;
    QString sku{};
    std::optional<QString> categoryName{};
    std::optional<QString> subCategoryName{};
    std::optional<QString> brandName{};
    std::optional<QString> rackLocation{};
    std::optional<QString> supplierId{};
    std::optional<QString> supplierName{};
    QString barcode{};
    BarcodeSymbology barcodeSymbology = BarcodeSymbology::code128;
    UnitType unitType = UnitType::single;
    QString purchaseUnit = QStringLiteral("Pcs");
    QString saleUnit = QStringLiteral("Pcs");
    QString ratio = QStringLiteral("1");
    QString purchasePrice{};
    QString sellingPrice{};
    QString wholesalePrice{};
    QString specialPrice{};
    QString taxRate = QStringLiteral("0");
    TaxType taxType = TaxType::exclusive;
    QString discount = QStringLiteral("0");
    QString stock{};
    QString lowStock = QStringLiteral("5");
    QString batch{};
    std::optional<QDateTime> expiryDate{};
    QString warranty{};
    QString loyaltyPoints = QStringLiteral("0");
    std::optional<QString> photoUrl{};
    bool photoCleared = false;
    bool isActive = true;
    QList<ProductVariation> variations{};
    QList<ProductComboItem> comboItems{};
    QStringList serials{};
};

// The profit line under the prices: both prices above 0.
struct ProductMargin {
    // The profit as a share of the selling price, as "Profit Margin" says; not the mark-up on cost.
    double percent = 0;
    double perUnit = 0;
    // The retail of one purchase unit, in dual units with a ratio above 1.
    std::optional<double> packRetail{};
};

namespace product_form {

inline const QString kMissingNameOrPrice = QStringLiteral("Please enter item name and valid selling price");
inline const QString kPhotoUploading = QStringLiteral("Please wait for image to upload");

// A new product's form; a code that is blank after trimming leaves the barcode empty.
ProductFormValues blank(const QString& initialBarcode = {});
// The form of a product being edited; storedImage is the picture store's address for it, used
// when the record has none.
ProductFormValues of(const ProductModel& product, const std::optional<QString>& storedImage = std::nullopt);

// A typed number; none for text that does not read as one.
std::optional<double> number(const QString& text);
// How a filled number shows: 12 as "12", 12.5 as "12.50".
QString numberText(double value);
// How the lists show a number: always with a fraction, 120 as "120.0", 2.25 as "2.25".
QString decimalText(double value);

// Why the form cannot be saved (the message to show), or none.
std::optional<QString> refusal(const ProductFormValues& form, bool uploading);
// The new product the form describes, with the store's defaults for what it leaves out.
ProductModel draftOf(const ProductFormValues& form);
// The edit that turns the product as it was opened into the form: every value given, every
// optional field the user emptied cleared. The stock travels only when the user changed it
// (or the product became a service), so a sale booked while the editor was open is kept
// unless the user typed a new count.
ProductEdit editOf(const ProductFormValues& form, const ProductFormValues& opened);
std::optional<ProductMargin> margin(const ProductFormValues& form);

// The lists as the record stores them; none for an empty list.
std::optional<QString> variationsJson(const QList<ProductVariation>& variations);
std::optional<QString> comboItemsJson(const QList<ProductComboItem>& items);
std::optional<QString> serialsJson(const QStringList& serials);

// The products a bundle may hold: not the edited one, never another bundle, in list order.
QList<ProductModel> bundleCandidates(const QList<ProductModel>& products, const QString& editedId);
// A bundle line's quantity: 1 for text that is no number or not above 0.
double bundleQuantity(const QString& text);

} // namespace product_form

} // namespace tv
