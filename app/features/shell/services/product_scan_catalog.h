#pragma once
// The global barcode capture's catalogue answered by the product store, the counter's basket
// and the bill book: whether products are loaded, loading them, the product (or variation) a
// code names, putting it into the basket, and the bill a slip names (one indexed lookup).
#include "features/shell/services/scan_catalog.h"


#include <QtCore/QObject>

namespace tv {

class ProductScanCatalog final : public QObject, public ScanCatalog {
    Q_OBJECT
public:
    explicit ProductScanCatalog(ProviderScope& scope, QObject* parent = nullptr);

    bool hasProducts() const override;
    QCoro::Task<> findBusiness() override;
    std::optional<ScannedProduct> resolveScannedCode(const QString& code) const override;
    // Within the stock the shop allows, as at the counter.
    bool addToCart(const ScannedProduct& product, double quantity, QString* refusal) override;
    QCoro::Task<std::optional<InvoiceModel>> billForSlip(QString code) override;

    // Makes it the capture's catalogue, one per provider scope.
    static void install();

private:
    ProviderScope& m_scope;
};

} // namespace tv
