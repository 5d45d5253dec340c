#pragma once
// The counter's settings of the active business, from the local row, the cloud mirror's document
// and the backend row, whichever was changed last; saved to the first two (the sync queue carries
// the row to the backend).
#include "features/pos/models/pos_settings_model.h"

#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QMetaObject>

#include <chrono>

namespace tv {

class ProviderScope;

class PosSettingsNotifier : public StateNotifier<PosSettingsModel> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("pos_settings");
    static inline const QString kDomain = QStringLiteral("pos_settings");
    static constexpr std::chrono::seconds kBackendReadLimit{4};

    // Starts from the defaults of no business, loads with a cloud pull, and reloads without one
    // whenever the mirror announces the domain (or everything) as changed.
    explicit PosSettingsNotifier(QObject* parent = nullptr);
    ~PosSettingsNotifier() override;

    // Of the sources that hold a record, the one with the latest updated_at wins whole (a later
    // source on a tie); none at all gives the defaults. A failing source is skipped.
    QCoro::Task<> loadSettings(bool pullCloud = true);
    // Stamps the record now and stores it under its business (the active one when it names
    // none); false, with the state as it was, when it could not be stored on this device.
    QCoro::Task<bool> saveSettings(PosSettingsModel model);
    // Why the last save failed, an English text for the screen to translate; empty after a save
    // that succeeded.
    QString lastError() const { return m_lastError; }

    void dispose();

private:
    void resetForBusinessSwitch();

    QMetaObject::Connection m_mirrorChanges;
    quint64 m_generation = 0;
    QString m_lastError;
};

PosSettingsNotifier& posSettingsProvider(ProviderScope& scope);
PosSettingsNotifier& posSettingsProvider();

} // namespace tv
