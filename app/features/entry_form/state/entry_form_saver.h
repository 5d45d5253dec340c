#pragma once
// Carries out one SAVE of the entry form: the checks, the writes of its plan, the stock moves
// and the clean-up of an attachment the entry no longer uses. Widget-free; the screen shows the
// outcome and closes.
#include "features/entry_form/models/entry_party_lists.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>

namespace tv {

class EntryFormNotifier;
class ProviderScope;

struct EntrySaveOutcome {
    bool saved = false;
    // The message for the user when the save did not go through; empty for a save that was
    // already running.
    QString error{};
    // For the reloads after the save.
    std::optional<QString> customerId{};
    std::optional<QString> supplierId{};
};

class EntryFormSaver {
public:
    static inline const QString kFailedPrefix = QStringLiteral("Failed to save: ");
    static inline const QString kNoAmount = QStringLiteral("Pehle amount enter karein");
    static inline const QString kUploading = QStringLiteral("Please wait for file to finish uploading");
    static inline const QString kNoEditRight = QStringLiteral("Permission denied: You do not have permission to edit entries.");
    static inline const QString kNoAddRight = QStringLiteral("Permission denied: You do not have permission to add entries.");
    static inline const QString kSaved = QStringLiteral("Saved!");

    // The two points of a save between which the entry is written. A probe set here is called at
    // each; whatever it throws takes the path of any other failure there (tests make one fail).
    enum class Stage { beforeWrite, afterWrite };
    using StageProbe = std::function<void(Stage)>;
    static void setStageProbe(StageProbe probe);

    // The customers, suppliers and bank accounts as the stores hold them now.
    static EntryPartyLists currentLists(ProviderScope& scope);

    // Marks the form saving for its whole run; the form must outlive the task.
    static QCoro::Task<EntrySaveOutcome> save(EntryFormNotifier& form, ProviderScope& scope);
    // Reloads the party lists and banks without waiting for them (the ledger and cash book took
    // the save as it was stored).
    static void refreshAfterSave(ProviderScope& scope, const EntrySaveOutcome& outcome);
    // "Error saving: " and the store's reason cut to 80 characters, or "Error saving. Try again.".
    static QString failureMessage(const std::optional<QString>& reason);
};

} // namespace tv
