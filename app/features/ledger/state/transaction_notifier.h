#pragma once
// The store of the active business's ledger entries, the only ledger of the application: entries
// added, edited and deleted through the one write path (the local row with its queued change, then
// a bounded push in the background), with the cash-book mirror of entries settled in cash. Made, it
// reads no entry: a big shop's book stays in the file, read by the screens a page or a figure at a
// time; only a reader that asks for the whole list gets it, local-first with the backend's rows
// merged in.
#include "core/providers/record_store.h"
#include "features/ledger/models/transaction_model.h"
#include "features/ledger/state/entry_list_state.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QSet>

#include <functional>
#include <optional>

namespace tv {

class AppContext;
class ProviderScope;

using TransactionState = EntryListState<TransactionModel>;

class TransactionNotifier : public RecordStore<TransactionModel, TransactionState> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("transactions");
    // Said when the change could not be kept on this PC; the details go to the log.
    static inline const QString kNotSaved = QStringLiteral("The entry could not be saved on this PC. Please try again.");
    // Said when the server would not delete the entry; it shows again.
    static inline const QString kNotFound = QStringLiteral("This entry no longer exists.");
    static inline const QString kDeleteNotTaken = QStringLiteral("The server did not accept the delete; the entry is shown again.");
    explicit TransactionNotifier(AppContext& context, QObject* parent = nullptr);

    // Reads the whole book into the list, and keeps it there from then on, for a reader that needs
    // every entry (no screen does: they read the file a page or a figure at a time). Never fails
    // outward; ends with a list, possibly empty.
    QCoro::Task<> loadTransactions()
    {
        m_wholeAsked = true;
        return load();
    }
    // Whether a reader asked for the whole list.
    bool listsWhole() const { return m_wholeAsked; }
    // Reads the list again when a reader asked for it; else only says the book changed, so what
    // follows the store reads the file again (a pull's rows, a business switch).
    QCoro::Task<> load() override;

    struct NewEntry {
        Money amount{};
        std::optional<QString> customerId{};
        std::optional<QString> supplierId{};
        std::optional<QString> notes{};
        // The id to use instead of a new one; an entry of that id is replaced in place.
        std::optional<QString> customId{};
        std::optional<TransactionType> type{};
        std::optional<TransactionSubType> subType{};
        std::optional<QString> description{};
        LedgerPaymentMethod paymentMethod = LedgerPaymentMethod::cash;
        std::optional<QDateTime> date{};
        std::optional<QString> attachmentUrl{};
        // Entries that moved no money, such as an opening balance, stay out of the cash book.
        bool skipCashMirror = false;
        // The cash-book copy's description when it must keep words of its own (the notes or the
        // description otherwise).
        std::optional<QString> cashDescription{};
        // A party's opening balance, marked so that deleting it resets the party's cached balance.
        bool isOpeningBalance = false;
        // Written with the entry in one local transaction (the goods of its item lines).
        WritesAlongside alongside{};
    };
    // false (nothing written, lastError untouched) for an amount not above zero; false with the
    // reason in lastError when refused or not stored.
    QCoro::Task<bool> addTransaction(NewEntry entry);
    // The entry as another store's action writes it, in that action's one transaction (a party's
    // cash-book entry and its ledger entry); shown once all of it is stored. Its own mirror and
    // what it names alongside are the caller's. Empty for an amount not above zero.
    LocalUnitOfWork entryWrites(const NewEntry& entry, const QString& business);

    struct EntryEdit {
        QString id{};
        Money amount{};
        TransactionSubType subType = TransactionSubType::creditEntry;
        // The stored row takes what is given: callers pass the current notes, description and
        // payment method when they do not change them.
        std::optional<QString> notes{};
        QDateTime date{};
        std::optional<QString> customerId{};
        std::optional<QString> supplierId{};
        bool clearAttachment = false;
        std::optional<QString> description{};
        std::optional<LedgerPaymentMethod> paymentMethod{};
        std::optional<QString> attachmentUrl{};
        // Set by the cash book, which keeps its own entry in step.
        bool skipCashMirror = false;
        // Written with the edit in one local transaction (the goods of its item lines).
        WritesAlongside alongside{};
    };
    QCoro::Task<bool> updateTransaction(EntryEdit edit);
    // The edit as another store's action writes it, in that action's one transaction (a bank
    // entry's party side, a cash-book edit's ledger entry). Its own mirror is the caller's.
    LocalUnitOfWork editWrites(const EntryEdit& edit, const QString& business);
    // The entry's delete in another store's action (a cash-book entry that lost its party).
    LocalUnitOfWork removeWrites(const QString& id);
    // The same two as addTransaction and a delete store them: with the entry's cash-book copy
    // (an entry settled in cash, unless it skips the mirror), so another store's action moves
    // the cash book exactly once each way. The copy is removed only when one is stored.
    LocalUnitOfWork mirroredEntryWrites(const NewEntry& entry, const QString& business);
    LocalUnitOfWork mirroredRemoveWrites(const QString& id, bool hasCashCopy);

    // Removes one row a ledger view shows: a stored entry (with its cash-book mirror), a party's
    // made-up opening balance ("opening_" or "opening_supp_" and the party id), or a cash-book
    // entry or expense shown as an entry. The recycle bin's copy is stored in the delete's own
    // transaction, the lists change once it is stored and the backend hears of it in the
    // background. false with the reason in lastError when refused, not stored or when the id
    // exists nowhere; a delete the server refuses brings the entry back.
    QCoro::Task<bool> deleteTransaction(QString id);

    // Publishes an empty list once a reader asked for the list; the reset of all data on a business
    // switch or a sign-out.
    void resetState() override
    {
        RecordStore::resetState();
        if (m_wholeAsked)
            publish({});
    }

    // The entry of this id as the list holds it.
    std::optional<TransactionModel> entry(const QString& id) const { return record(id); }
    // The entry as the list holds it, else as the local file holds it (looked up by its key, on
    // the window's thread: one row), so that a change works with no list read; none when neither
    // has it, or the file holds it as deleted.
    std::optional<TransactionModel> storedEntry(const QString& id) const;
    // The entry as the local file holds it, looked up by its id on the database worker, whatever
    // the list holds; none when no live entry has that id. Throws when the file cannot be read.
    QCoro::Task<std::optional<TransactionModel>> readEntry(QString id);
    // Entries another action stored changed (a party's entries moved to its new id): each listed
    // one is replaced, in one publish; those the list does not hold stay out.
    void takeStored(const QList<TransactionModel>& stored);
    // The list without the entries of this id (a cash-book delete taking its mirror along).
    void dropEntry(const QString& id);

    // Whether the id was passed to a delete on this device since the application started; such
    // entries stay hidden from every load and view. False for an empty id.
    bool isPendingDelete(const QString& id) const;

signals:
    // Announced before changed() for one added entry, so derived figures can update in place.
    void entryAdded(const tv::TransactionModel& entry);

protected:
    // Marks the business's opening entries of older versions once per run, and leaves out the
    // entries deleted on this device in this run.
    QCoro::Task<LocalReading> localReading(QString business) override;
    // An entry of an id already listed is replaced in place; a new one is announced and goes first.
    void placeNew(const TransactionModel& stored) override;
    // An edited entry the list lacks goes in front like a new one.
    void placeEdited(const TransactionModel& stored) override;
    void removeRefused(const QString& id) override;

private:
    // The cash-book copy of a new entry settled in cash, under the entry's id; nothing otherwise.
    LocalUnitOfWork cashCopyWrites(const TransactionModel& entry, const QDateTime& now, const std::optional<QString>& description = std::nullopt);
    // The cash book's copy follows an edit, whatever the payment method now is, in its transaction.
    LocalUnitOfWork cashCopyWrites(const EntryEdit& edit, const TransactionModel& edited, const QString& business);
    // A row shown as an entry that is not one: a cash-book entry or an expense. None when the id
    // is neither; else whether its own store deleted it.
    QCoro::Task<std::optional<bool>> deleteShownElsewhere(QString id);
    QCoro::Task<bool> deleteOpeningBalance(QString id);
    // What follows a stored entry's delete: for an opening balance the party's cached balance,
    // and a cash-book copy listed without a stored row leaves the list.
    QCoro::Task<> afterDeleted(TransactionModel entry);
    // The entry's stored cash-book copy deleted in the entry's delete; the cash book drops it and
    // the backend hears of it once stored (a refusal shows the entry again).
    LocalUnitOfWork cashCopyRemoveWrites(const QString& id);
    // The party's cached balance becomes 0 in its local row and then on the backend.
    LocalUnitOfWork cachedBalanceResetWrites(bool supplier, const QString& partyId);
    QCoro::Task<> resetCachedBalance(bool supplier, QString partyId);
    // What a delete of a row other than through removeRecord leaves when the server refused it.
    std::function<void()> restoreOnRefusal(const QString& id);
    // Marks the business's opening entries of older versions once per run.
    QCoro::Task<> markOldOpeningBalances(QString businessId);
    QCoro::Task<> markOpeningsOfActiveBusiness();

    // What follows the store hears of a change the list does not show (it holds no list yet).
    void changedUnlisted();

    QSet<QString> m_openingsMarked;
    bool m_wholeAsked = false;
};

TransactionNotifier& transactionsProvider(ProviderScope& scope);
TransactionNotifier& transactionsProvider();

} // namespace tv
