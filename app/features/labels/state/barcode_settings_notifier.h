#pragma once
// The barcode-label settings of the active business, from the local row, the cloud mirror's
// document and the backend row, whichever was changed last; saved to the first two (the sync
// queue carries the row to the backend).
#include "features/labels/models/barcode_settings_model.h"

#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QMetaObject>

#include <chrono>

namespace tv {

class ProviderScope;

class BarcodeSettingsNotifier : public StateNotifier<BarcodeSettingsModel> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("barcode_settings");
    static inline const QString kDomain = QStringLiteral("barcode_settings");
    static constexpr std::chrono::seconds kBackendReadLimit{4};

    // Starts from the defaults of no business, loads with a cloud pull, and reloads without one
    // whenever the mirror announces the domain (or everything) as changed.
    explicit BarcodeSettingsNotifier(QObject* parent = nullptr);
    ~BarcodeSettingsNotifier() override;

    // Of the copies that can be read, the one with the latest updated_at wins whole; none gives
    // the defaults. A failing source is skipped. A load that a save overtook publishes nothing,
    // so an edit never springs back to what was stored before it.
    QCoro::Task<> loadSettings(bool pullCloud = true);
    // Stamps the settings now and stores them under their business (the active one when they
    // name none); false, with the state as it was, when they could not be stored on this device.
    QCoro::Task<bool> saveSettings(BarcodeSettingsModel settings);
    // Why the last save failed (English, for the screen to translate); empty after one that worked.
    QString lastError() const { return m_lastError; }

    void dispose();

private:
    void resetForBusinessSwitch();

    QMetaObject::Connection m_mirrorChanges;
    quint64 m_generation = 0;
    quint64 m_saves = 0;
    QString m_lastError;
};

BarcodeSettingsNotifier& barcodeSettingsProvider(ProviderScope& scope);
BarcodeSettingsNotifier& barcodeSettingsProvider();

} // namespace tv
