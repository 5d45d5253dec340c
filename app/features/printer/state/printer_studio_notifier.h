#pragma once
// The receipt printer profile of the active business, and the only writer of it.
#include "core/providers/notifier.h"
#include "features/printer/models/printer_studio_settings_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QMetaObject>

#include <optional>

namespace tv {

class ProviderScope;

// Every change is saved at once: to this device's preferences, to the business's cloud-mirror
// domain (so every counter prints alike) and, for the paper size alone, to its POS settings row.
// A business switch resets the profile and loads the new business's one; saves always go under
// the business active at the time of the save.
class PrinterStudioNotifier : public StateNotifier<PrinterStudioSettingsModel> {
    Q_OBJECT
public:
    static inline const QString kDomain = QStringLiteral("printer_studio_settings");
    static inline const QString kPrefsPrefix = QStringLiteral("tv_printer_studio_");
    static inline const QString kPosSettingsTable = QStringLiteral("pos_settings");
    // Stands in for the business id while none is active.
    static inline const QString kLocalId = QStringLiteral("local");

    // Starts a load (with a cloud pull) without waiting for it.
    explicit PrinterStudioNotifier(QObject* parent = nullptr);
    ~PrinterStudioNotifier() override;

    static QString prefsKey(const QString& businessId) { return kPrefsPrefix + businessId; }
    // The POS settings row knows fewer paper sizes than the profile.
    static QString posPaperSizeFor(const QString& paperSizeKey);
    static QString presetForPosPaperSize(const QString& defaultPaperSize);

    QCoro::Task<> loadSettings(bool pullCloud = true);
    // false only when the profile cannot be normalised; storage failures are ignored.
    QCoro::Task<bool> saveSettings(PrinterStudioSettingsModel profile);

    QCoro::Task<bool> applyPreset(QString presetId);
    // Without a URL both printer fields are cleared.
    QCoro::Task<bool> selectSystemPrinter(std::optional<QString> name, std::optional<QString> url);
    QCoro::Task<bool> addOrUpdateSampleProduct(PrinterSampleProduct product);
    QCoro::Task<bool> resetCatalogTo39();
    QCoro::Task<bool> generateCatalogUpTo();
    QCoro::Task<bool> setPreviewProductCount(int count);
    // Defaults again, keeping the chosen printer, the sample catalogue and the preview count.
    QCoro::Task<bool> resetToSafeDefaults();

    void dispose();

private:
    // Forgets the previous business's profile; a load still running for it is dropped.
    void resetForBusinessSwitch();
    QCoro::Task<QString> activeBusinessId();

    QMetaObject::Connection m_mirrorChanges;
    // Bumped by every save and reset: a load that started before publishes nothing, so the
    // newest profile always wins.
    quint64 m_generation = 0;
};

PrinterStudioNotifier& printerStudioProvider(ProviderScope& scope);
PrinterStudioNotifier& printerStudioProvider();

} // namespace tv
