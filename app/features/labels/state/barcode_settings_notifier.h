#pragma once
// The barcode-label settings of the active business, from the local row, the cloud mirror's
// document and the backend row, whichever was changed last; saved to the first two (the sync
// queue carries the row to the backend).
#include "features/labels/models/barcode_settings_model.h"

#include "core/providers/settings_row_store.h"

namespace tv {

class ProviderScope;

class BarcodeSettingsNotifier : public SettingsRowStore<BarcodeSettingsModel> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("barcode_settings");
    static inline const QString kDomain = QStringLiteral("barcode_settings");
    static constexpr std::chrono::seconds kBackendReadLimit{4};

    // Loads with a cloud pull, and reloads without one whenever the mirror announces the domain
    // (or everything) as changed.
    explicit BarcodeSettingsNotifier(QObject* parent = nullptr);
};

BarcodeSettingsNotifier& barcodeSettingsProvider(ProviderScope& scope);
BarcodeSettingsNotifier& barcodeSettingsProvider();

} // namespace tv
