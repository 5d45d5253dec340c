#pragma once
// The counter's settings of the active business, from the local row, the cloud mirror's document
// and the backend row, whichever was changed last; saved to the first two (the sync queue carries
// the row to the backend).
#include "features/pos/models/pos_settings_model.h"

#include "core/providers/settings_row_store.h"

namespace tv {

class ProviderScope;

class PosSettingsNotifier : public SettingsRowStore<PosSettingsModel> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("pos_settings");
    static inline const QString kDomain = QStringLiteral("pos_settings");
    static constexpr std::chrono::seconds kBackendReadLimit{4};

    // Loads with a cloud pull, and reloads without one whenever the mirror announces the domain
    // (or everything) as changed.
    explicit PosSettingsNotifier(QObject* parent = nullptr);
};

PosSettingsNotifier& posSettingsProvider(ProviderScope& scope);
PosSettingsNotifier& posSettingsProvider();

} // namespace tv
