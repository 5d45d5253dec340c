#pragma once
// What the global barcode capture asks of the catalogue, the POS cart and the bill list. The
// product and POS stores install theirs; until then the capture finds no product and no bill.
#include "features/pos/models/invoice_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

class ProviderScope;

struct ScannedProduct {
    QString id{};
    QString name{};
    std::optional<QString> variationId{}; // the variation whose code matched
};

class ScanCatalog {
public:
    virtual ~ScanCatalog() = default;

    // Whether scans can be answered now; findBusiness() makes them answerable.
    virtual bool hasProducts() const = 0;
    virtual QCoro::Task<> findBusiness() = 0;
    // A product (or one of its variations) whose code is this one.
    virtual std::optional<ScannedProduct> resolveScannedCode(const QString& code) const = 0;
    // Whether a basket line now holds it; false when the product is gone from the catalogue or
    // the basket refused it, with the reason for the cashier in *refusal when there is one.
    virtual bool addToCart(const ScannedProduct& product, double quantity, QString* refusal) = 0;
    // The bill of this PC's book that a scanned slip or bill number names; none when none does.
    virtual QCoro::Task<std::optional<InvoiceModel>> billForSlip(QString code) = 0;

    using Provider = ScanCatalog& (*)(ProviderScope& scope);
    static void install(Provider provider);
};

// The installed catalogue, or one that holds nothing.
ScanCatalog& scanCatalogProvider(ProviderScope& scope);
ScanCatalog& scanCatalogProvider();

} // namespace tv
