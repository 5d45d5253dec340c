#pragma once
// The expense book's store: every add, edit and delete of an expense entry, each one local
// transaction with its queued change (a delete with its recycle-bin copy). Made, it reads no
// entry: the screens read the book by SQL (ExpenseBookNotifier); a change finds its entry in the
// file by its key. Only a reader that asks for the whole list (loadEntries) gets it, local-first
// with the backend's rows merged in by the queue's rule (a row with local changes not yet pushed
// wins; a queued delete stays deleted).
#include "core/providers/record_store.h"
#include "features/expenses/models/expense_entry_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QSet>

#include <optional>

namespace tv {

class ProviderScope;

class ExpenseEntryNotifier : public RecordStore<ExpenseEntryModel> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("expense_entries");
    // The older single-table form of expenses, which keeps a copy of every entry.
    static inline const QString kCopyTable = QStringLiteral("expenses");

    static inline const QString kDeleteRefused = QStringLiteral("Permission denied: Delete not allowed.");
    static inline const QString kNotSaved = QStringLiteral("The expense entry could not be saved on this PC. Please try again.");
    static inline const QString kNotFound = QStringLiteral("This expense entry no longer exists.");
    static inline const QString kNoAccount = QStringLiteral("This expense account no longer exists.");
    static inline const QString kAccountGone = QStringLiteral("This entry's account was deleted. Restore the account first.");
    static inline const QString kAmountRequired = QStringLiteral("Please enter an amount greater than zero.");
    static inline const QString kDateRequired = QStringLiteral("Please choose a valid date for this entry.");

    // Reads nothing.
    explicit ExpenseEntryNotifier(ProviderScope& scope, QObject* parent = nullptr);

    // Reads the whole book into the list and keeps it there from then on (the combined list of
    // every money movement asks for it). Never fails to its caller; always ends with a list,
    // possibly empty. An unreadable row is left out, counted and logged.
    QCoro::Task<> loadEntries()
    {
        m_wholeAsked = true;
        return load();
    }
    bool listsWhole() const { return m_wholeAsked; }
    // Reads the list again when a reader asked for it; else only says the book changed.
    QCoro::Task<> load() override;
    void resetState() override;

    // The entry as the list holds it, else as the local file holds it (by its key); none when
    // neither has it or it waits to be deleted.
    std::optional<ExpenseEntryModel> entry(const QString& id) const;
    bool contains(const QString& id) const { return entry(id).has_value(); }

    // A new entry booked in the account. false with the reason in lastError().
    QCoro::Task<bool> addEntry(QString accountId, std::optional<QString> category, std::optional<QString> description, QDateTime expenseDate,
                               Money amount, std::optional<QString> partyId, std::optional<QString> attachmentUrl);
    // The entry stored as given (amount, description, category, date, party, attachment; an
    // absent party or attachment clears it); its id, business, account and creation time stay.
    // An invalid date is refused (kDateRequired) and nothing stored.
    QCoro::Task<bool> updateEntry(ExpenseEntryModel entry);
    // The entry and its recycle-bin copy in one local transaction. false without a change when
    // this device may not delete or nothing was stored. An id that is not in the file is still
    // deleted locally (its delete queued).
    QCoro::Task<bool> deleteEntry(QString id);
    // A deleted entry put back from its recycle-bin copy as it was: its account, party,
    // attachment, amount, description and dates, in one local transaction. Under its own id while
    // its delete still waits to be pushed (the delete is withdrawn) or when the backend never knew
    // it (neverSent: its copy says so); else under the one id every counter derives from it (the
    // backend keeps deleted ids deleted), so restores of the same copy on two counters make one
    // entry. Nothing to do when it shows already under either id.
    // Refused (kAccountGone) while its account is not in the book: it would count in no account.
    // An account restored under its derived id takes it.
    QCoro::Task<bool> restoreEntry(ExpenseEntryModel deleted, bool neverSent = false);
    // Kept in a recycle-bin copy of a record that had never been sent when it was deleted.
    static inline const QString kNeverSent = QStringLiteral("_never_sent");
    // The copy of a stored entry as the recycle bin keeps it.
    QJsonObject binCopyOf(const ExpenseEntryModel& entry) const;
    // What deleting the account's entries writes in the account delete's one transaction (each
    // entry's delete, queued); the entries, as the file holds them, in *taken.
    LocalUnitOfWork accountEntriesRemoval(const QString& accountId, QList<ExpenseEntryModel>* taken);
    // What putting entries back writes in a restore's one transaction, each under the id the file
    // allows (expense_restore::wayBack), booked in accountId; the entries as they will show in
    // *shown (none for one that shows already). neverSent: the ids the backend never knew.
    // Throws when the file cannot be read.
    LocalUnitOfWork entriesRestore(const QList<ExpenseEntryModel>& entries, const QSet<QString>& neverSent, const QString& accountId,
                                   const QString& business, QList<ExpenseEntryModel>* shown);
    // Once the account's transaction is stored: the mirror document and the cached copy follow.
    void entriesChanged(const QString& business, const QList<ExpenseEntryModel>& stored, const QStringList& gone);

protected:
    void placeNew(const ExpenseEntryModel& stored) override;
    void placeEdited(const ExpenseEntryModel& stored) override;

private:
    // Whether the file holds the entry for the active business (waiting deletes aside); an id it
    // does not hold at all counts as held when unknownHeld.
    QCoro::Task<bool> heldByActiveBusiness(QString id, bool unknownHeld);
    // What follows the store hears of a change the list does not show (it holds no list).
    void changedUnlisted();
    // After a stored change: the mirror document is rewritten soon, and the cached copy keeps
    // the stored entries and loses the gone ones; neither is waited for.
    void followStored(const QString& business, const QStringList& ids, const QList<ExpenseEntryModel>& kept, const QStringList& gone);

    ProviderScope& m_scope;
    bool m_wholeAsked = false;
};

ExpenseEntryNotifier& expenseEntriesProvider(ProviderScope& scope);
ExpenseEntryNotifier& expenseEntriesProvider();
// The entries as every reader outside the expense book takes them: the list once a reader asked
// for the whole book (loadEntries), else empty. Watchers follow expenseEntriesProvider's changed().
QList<ExpenseEntryModel> expensesProvider(ProviderScope& scope);

} // namespace tv
