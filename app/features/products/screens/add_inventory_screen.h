#pragma once
// "/inventory/add": the one form through which a product is created or edited, in five
// sections (identity, barcode, units, prices, stock) plus the variations, bundle and serial
// cards its item type calls for. It stores nothing itself: the product store writes the record,
// the opening stock and the photo link.
#include "features/products/models/product_model.h"
#include "features/products/services/product_form.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace tv {

class AppBar;
class EditorChoice;
class EntityAvatar;
class KitButton;
class LabeledField;
class ProductBundleSection;
class ProductSerialsSection;
class ProductVariationsSection;
class Spinner;

class AddInventoryScreen : public QWidget {
    Q_OBJECT
public:
    // Without a product: a new one, with the trimmed initial barcode when it is not blank.
    explicit AddInventoryScreen(std::optional<ProductModel> product = std::nullopt, QString initialBarcode = {},
                                QWidget* parent = nullptr);
    ~AddInventoryScreen() override;

    bool isEditing() const { return m_product.has_value(); }
    // The form as it stands: the typed texts, the choices and the three lists.
    ProductFormValues values() const;
    bool isSaving() const { return m_saving; }
    bool isUploading() const { return m_uploading; }

    // Checks, then hands the form to the store; on success the page closes with true.
    QCoro::Task<> saveItem();
    QCoro::Task<> pickImage();
    void clearSelectedImage();
    QCoro::Task<> pickExpiryDate();
    void clearExpiryDate();
    void autoGenerateBarcode();
    QCoro::Task<> scanIntoBarcode();
    QCoro::Task<> scanIntoSerials();
    QCoro::Task<> addVariationDialog();
    QCoro::Task<> addComboItemDialog();

    AppBar* bar() const { return m_bar; }
    LabeledField* field(const char* objectName) const;
    EditorChoice* choice(const char* objectName) const;
    ProductVariationsSection* variationsSection() const { return m_variations; }
    ProductBundleSection* bundleSection() const { return m_bundle; }
    ProductSerialsSection* serialsSection() const { return m_serials; }
    KitButton* saveButton() const { return m_save; }
    QLabel* marginLine() const { return m_margin; }
    QLabel* packRetailLine() const { return m_packRetail; }
    QLabel* expiryText() const { return m_expiryText; }
    QWidget* barcodePreview() const { return m_preview; }
    QLabel* barcodePreviewNote() const { return m_previewNote; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildIdentity();
    QWidget* buildBarcode();
    QWidget* buildUnits();
    QWidget* buildPricing();
    QWidget* buildStock();
    void fill();
    // Refills the drop-downs from the catalogue and supplier lists, keeping the form's values.
    void refreshChoices();
    void refreshTypeParts();
    void refreshUnits();
    void refreshMargin();
    void refreshPhoto();
    void refreshExpiry();
    void refreshBarcodePreview();
    void restyle();
    void setUnitType(UnitType type);
    QCoro::Task<> quickAdd(int which);
    void close(bool saved);

    std::optional<ProductModel> m_product;
    ProductFormValues m_form;
    ProductFormValues m_opened;
    bool m_uploading = false;
    bool m_saving = false;
    bool m_saved = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    AppBar* m_bar = nullptr;
    QPushButton* m_photo = nullptr;
    EntityAvatar* m_photoView = nullptr;
    QLabel* m_photoCaption = nullptr;
    Spinner* m_photoSpinner = nullptr;
    KitButton* m_removePhoto = nullptr;
    QToolButton* m_scan = nullptr;
    QWidget* m_preview = nullptr;
    QLabel* m_previewImage = nullptr;
    QLabel* m_previewText = nullptr;
    QLabel* m_previewNote = nullptr;
    QList<KitButton*> m_unitChips;
    QWidget* m_stockRow = nullptr;
    QWidget* m_marginBox = nullptr;
    QLabel* m_margin = nullptr;
    QLabel* m_packRetail = nullptr;
    QPushButton* m_expiry = nullptr;
    QLabel* m_expiryText = nullptr;
    QToolButton* m_expiryClear = nullptr;
    ProductVariationsSection* m_variations = nullptr;
    ProductBundleSection* m_bundle = nullptr;
    ProductSerialsSection* m_serials = nullptr;
    KitButton* m_save = nullptr;
};

} // namespace tv
