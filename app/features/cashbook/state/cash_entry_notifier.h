#pragma once
// The cash book of the active business: its entries in memory, newest first, loaded local-first
// with the backend's rows merged in; an entry of a party keeps that party's ledger entry of the
// same id in step.
#include "core/providers/record_store.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/ledger/state/entry_list_state.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>

#include <optional>

namespace tv {

class AppContext;
class ProviderScope;

using CashEntryState = EntryListState<CashEntryModel>;

class CashEntryNotifier : public RecordStore<CashEntryModel, CashEntryState> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("cash_entries");
    static inline const QString kDeleteRefused = QStringLiteral("Permission denied: Delete not allowed.");
    static inline const QString kNotSaved = QStringLiteral("The cash entry could not be saved on this PC. Please try again.");
    static inline const QString kNotFound = QStringLiteral("This cash entry no longer exists.");
    static inline const QString kDeleteNotTaken = QStringLiteral("The server did not accept the delete; the entry is shown again.");

    // Starts a load without waiting for it.
    explicit CashEntryNotifier(AppContext& context, QObject* parent = nullptr);

    // Never fails to its caller; always ends with a list, possibly empty. Entries deleted on this
    // device in this run stay hidden.
    QCoro::Task<> loadEntries() { return load(); }
    void resetState() override
    {
        RecordStore::resetState();
        publish({});
    }

    std::optional<CashEntryModel> entry(const QString& id) const { return record(id); }
    bool contains(const QString& id) const { return entry(id).has_value(); }
    // The entry replaces the listed one of its id in place, or goes in front.
    void putEntry(const CashEntryModel& entry);
    // The list without the entries of this id.
    void dropEntry(const QString& id);

    struct NewCashEntry {
        // Empty: "Sales" for money in, "Expense" for money out.
        QString category{};
        std::optional<QString> description{};
        CashDirection direction = CashDirection::cashIn;
        std::optional<QDateTime> entryDate{};
        std::optional<QString> partyId{};
        Money amount{};
        // "customer", "supplier" or "bank".
        std::optional<QString> partyType{};
        std::optional<QString> id{};
        std::optional<QString> attachmentUrl{};
        // Written with the entry in one local transaction (the goods of its item lines).
        WritesAlongside alongside{};
    };
    // The note gets the party's tag and the category's; an entry of a party also becomes that
    // party's ledger entry under the same id. false with the reason in errorMessage.
    QCoro::Task<bool> addCashEntry(NewCashEntry entry);

    struct CashEdit {
        QString id{};
        Money amount{};
        std::optional<QString> description{};
        QDateTime entryDate{};
        std::optional<QString> attachmentUrl{};
        bool clearAttachment = false;
        std::optional<QString> partyId{};
        std::optional<QString> partyType{};
        std::optional<QString> category{};
        bool clearParty = false;
        std::optional<CashDirection> direction{};
        // Set by the ledger, which keeps its own entry in step.
        bool skipTxMirror = false;
        // Written with the edit in one local transaction (the goods of its item lines).
        WritesAlongside alongside{};
    };
    // Keeps the party's ledger entry of the same id in step: updated, added, or removed when the
    // party is cleared.
    QCoro::Task<bool> updateCashEntry(CashEdit edit);
    // The edit as another store's action writes it, in that action's one transaction (the ledger
    // edit of an entry settled in cash). Its own mirror is the caller's.
    LocalUnitOfWork editWrites(const CashEdit& edit, const QString& business);

    // The entry (into the recycle bin first) and its ledger entry leave the lists at once; their
    // rows are deleted in the background. false when refused or when the id exists nowhere. A
    // delete the server refuses brings the entry back.
    QCoro::Task<bool> deleteEntry(QString id);

    // The last refusal or failure of an add, edit or delete.
    std::optional<QString> errorMessage() const { return lastError(); }

protected:
    // Leaves out the entries deleted on this device in this run.
    QCoro::Task<LocalReading> localReading(QString business) override;
    void removeRefused(const QString& id) override;

private:
    // The party's ledger entry of the same id, written with the edit: updated, added, or removed
    // when the party is cleared.
    LocalUnitOfWork ledgerWrites(const CashEdit& edit, const std::optional<CashEntryModel>& listed, const QVariantMap& change,
                                 const QString& business);
};

CashEntryNotifier& cashEntryProvider(ProviderScope& scope);
CashEntryNotifier& cashEntryProvider();

} // namespace tv
