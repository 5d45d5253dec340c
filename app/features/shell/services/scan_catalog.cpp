/*
 * Keeps one process-wide slot for the function that supplies the scan catalogue. Each lookup calls
 * that function with the scope it was given, or falls back to a shared catalogue that answers
 * nothing while the slot is empty.
 */
#include "scan_catalog.h"

#include "core/app_context.h"

namespace tv {

namespace {

class EmptyCatalog final : public ScanCatalog {
public:
    bool hasProducts() const override { return false; }
    QCoro::Task<> findBusiness() override { co_return; }
    std::optional<ScannedProduct> resolveScannedCode(const QString&) const override { return std::nullopt; }
    bool addToCart(const ScannedProduct&, double, QString*) override { return false; }
    QCoro::Task<std::optional<InvoiceModel>> billForSlip(QString) override { co_return std::nullopt; }
};

ScanCatalog::Provider& installed()
{
    // A function-local static, so the slot is ready on first use even if install() is called while
    // other static objects are still being set up.
    static ScanCatalog::Provider p = nullptr;
    return p;
}

} // namespace

void ScanCatalog::install(Provider provider)
{
    installed() = provider;
}

ScanCatalog& scanCatalogProvider(ProviderScope& scope)
{
    if (auto p = installed())
        return p(scope);
    static EmptyCatalog empty;
    return empty;
}

ScanCatalog& scanCatalogProvider()
{
    return scanCatalogProvider(AppContext::current().scope());
}

} // namespace tv
