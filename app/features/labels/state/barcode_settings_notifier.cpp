/*
 * Ties the label settings to the shared row store, handing it the table, the texts, the read limit
 * and the model's functions for defaults and parsing, and gives access to the instance through a
 * scope.
 */
#include "barcode_settings_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"

namespace tv {

BarcodeSettingsNotifier::BarcodeSettingsNotifier(QObject* parent)
    : SettingsRowStore({.table = kTable,
                        .domain = kDomain,
                        .noticeName = QStringLiteral("BarcodeSettings"),
                        .notStored = QStringLiteral("The label settings could not be saved on this device"),
                        .backendLimit = kBackendReadLimit},
                       &BarcodeSettingsModel::defaults, &BarcodeSettingsModel::fromJson, parent)
{
}

BarcodeSettingsNotifier& barcodeSettingsProvider(ProviderScope& scope)
{
    return scope.get<BarcodeSettingsNotifier>([] { return new BarcodeSettingsNotifier; }, KeepAlive::yes);
}

// Asks the current context's scope; code working with another scope passes it to the overload
// above.
BarcodeSettingsNotifier& barcodeSettingsProvider()
{
    return barcodeSettingsProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_barcode_settings_notifier.cpp"
