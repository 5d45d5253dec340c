#pragma once
// The global barcode capture's catalogue answered by the product store: whether products are
// loaded, loading them, and the product (or variation) a code names. The POS cart and the bill
// list stay empty here until the POS keeps them.
#include "features/shell/services/scan_catalog.h"

#include "features/products/services/scan_resolution.h"

#include <QtCore/QObject>

namespace tv {

class ProductScanCatalog final : public QObject, public ScanCatalog {
    Q_OBJECT
public:
    explicit ProductScanCatalog(ProviderScope& scope, QObject* parent = nullptr);

    bool hasProducts() const override;
    QCoro::Task<> loadProducts() override;
    std::optional<ScannedProduct> resolveScannedCode(const QString& code) const override;
    void addToCart(const ScannedProduct&, double) override {}
    QList<InvoiceModel> invoices() const override { return {}; }

    // Makes it the capture's catalogue, one per provider scope.
    static void install();

private:
    ProviderScope& m_scope;
    // Follows the store's list; rebuilt only when the product codes change.
    mutable ScanResolution m_scan;
};

} // namespace tv
