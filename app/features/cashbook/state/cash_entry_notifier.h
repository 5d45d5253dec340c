#pragma once
// The cash book's store: every add, edit and delete of a cash entry, each one local transaction
// with what the action moves beside it (the party's ledger entry of the same id, the goods of its
// item lines, on delete the recycle bin's copy). Made, it reads no entry: the screens read the till
// by SQL (CashBookNotifier); a change finds its entry in the file by its key. Only a reader that
// asks for the whole list gets it, local-first with the backend's rows merged in.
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

    // Reads nothing.
    explicit CashEntryNotifier(AppContext& context, QObject* parent = nullptr);

    // Reads the whole cash book into the list and keeps it there from then on. Never fails to its
    // caller; always ends with a list, possibly empty. Entries deleted on this device in this run
    // stay hidden.
    QCoro::Task<> loadEntries()
    {
        m_wholeAsked = true;
        return load();
    }
    bool listsWhole() const { return m_wholeAsked; }
    // Reads the list again when a reader asked for it; else only says the book changed, so what
    // follows the store reads the file again (a pull's rows, a business switch).
    QCoro::Task<> load() override;
    void resetState() override
    {
        RecordStore::resetState();
        if (m_wholeAsked)
            publish({});
    }

    // The entry as the list holds it, else as the local file holds it (looked up by its key, on
    // the window's thread: one row); none when neither has it or the file holds it as deleted.
    std::optional<CashEntryModel> entry(const QString& id) const;
    bool contains(const QString& id) const { return entry(id).has_value(); }
    // A stored entry: it replaces the listed one of its id in place, or goes in front; without a
    // list the followers only hear that the book changed.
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
        // With a bank as its party, the entry carries till cash into or out of the bank (the cash
        // page's deposit or withdrawal): the till's row (the bank named in its note's tag) and the
        // bank's row of the other direction are written together, and edited and deleted
        // together. Without it a bank's entry is the account's own movement (the bank's screen),
        // which never passed the till.
        bool throughTill = false;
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

    // The entry, its ledger entry and the goods of its item lines go back, with the recycle bin's
    // copy (which keeps what the goods moved, for a restore), in one local transaction; the lists
    // follow once it is stored and the backend hears of it in the background. false when refused,
    // not stored, or when the id exists nowhere. A delete the server refuses brings the entry back.
    QCoro::Task<bool> deleteEntry(QString id);

    // The id of the bank's row that goes with a till entry carrying cash into or out of a bank.
    static QString bankSideId(const QString& tillId);

    // The last refusal or failure of an add, edit or delete.
    std::optional<QString> errorMessage() const { return lastError(); }

protected:
    // Leaves out the entries deleted on this device in this run.
    QCoro::Task<LocalReading> localReading(QString business) override;
    void removeRefused(const QString& id) override;
    // Without a list (none asked for, or one still being read) a stored entry only tells the
    // followers: a list of it alone would pass for the whole book.
    void placeNew(const CashEntryModel& stored) override;
    void placeEdited(const CashEntryModel& stored) override;

private:
    // The party's ledger entry of the same id, written with the edit: updated, added, or removed
    // when the party is cleared.
    LocalUnitOfWork ledgerWrites(const CashEdit& edit, const std::optional<CashEntryModel>& listed, const QVariantMap& change,
                                 const QString& business);
    // A save that failed on a part written beside the entry says that part's reason.
    bool refusedWith(bool stored, const QString& refused);
    // What follows the store hears of a change the list does not show (it holds no list yet).
    void changedUnlisted();
    // The delete of a row of this table in another of its deletes (a till entry's bank row).
    LocalUnitOfWork removeWrites(const QString& id) { return removeWritesOf(id); }

    bool m_wholeAsked = false;
};

CashEntryNotifier& cashEntryProvider(ProviderScope& scope);
CashEntryNotifier& cashEntryProvider();

} // namespace tv
