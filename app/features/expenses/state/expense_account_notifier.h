#pragma once
// The expense accounts of the active business (a handful: Rent, Transport), held in memory newest
// first. The list shows the device's cached copy first, then the local table's records exactly;
// the backend's rows come through the queue's pull and the mirror document only fills in what
// the backend lacks. Adding, renaming and deleting go through the record store: the local row and
// its queued change in one transaction, the list after it, the cache and the mirror document
// afterwards, never waited for in the save. A deleted account takes its entries into the recycle
// bin with it, in the same transaction, and a restore brings them back together.
#include "core/providers/record_store.h"
#include "features/expenses/models/expense_account_model.h"
#include "features/expenses/models/expense_entry_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QSet>

#include <optional>

namespace tv {

class ProviderScope;

class ExpenseAccountNotifier : public RecordStore<ExpenseAccountModel> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("expense_accounts");
    static inline const QString kNotSaved = QStringLiteral("The expense account could not be saved on this PC. Please try again.");
    static inline const QString kNotFound = QStringLiteral("This expense account no longer exists.");
    static inline const QString kNameRequired = QStringLiteral("Please enter the account name.");
    // The recycle bin's kind of item for an account deleted with its entries.
    static inline const QString kBinKind = QStringLiteral("expense_account");

    // Starts a load without waiting for it.
    explicit ExpenseAccountNotifier(ProviderScope& scope, QObject* parent = nullptr);

    // Never fails to its caller; always ends with a list, possibly empty.
    QCoro::Task<> loadAccounts() { return load(); }
    QCoro::Task<> load() override;

    // Each false comes with its reason in lastError().
    QCoro::Task<bool> addAccount(QString name, std::optional<QString> description);
    QCoro::Task<bool> editAccount(QString id, QString name, std::optional<QString> description);
    // The account and every entry booked in it go into the recycle bin as one item, in one local
    // transaction with their deletes.
    QCoro::Task<bool> deleteAccount(QString id);
    // The account and its entries as the recycle bin kept them, in one local transaction: each
    // under its own id while its delete still waits to be pushed or the backend never knew it,
    // else under the id every counter derives from it (the same copy restored on two counters
    // makes one account with one set of entries).
    // neverSent: the ids the backend never knew (they return under them in any case).
    QCoro::Task<bool> restoreAccount(ExpenseAccountModel account, QList<ExpenseEntryModel> entries, QSet<QString> neverSent = {});

    std::optional<ExpenseAccountModel> account(const QString& id) const { return record(id); }

private:
    // Whether the list holds the account and it is the active business's.
    QCoro::Task<bool> heldByActiveBusiness(QString id);
    // After a stored change: the mirror document is rewritten soon and the cached copy takes the
    // list; neither is waited for.
    void followStored(const QString& business, const QString& id);

    ProviderScope& m_scope;
};

ExpenseAccountNotifier& expenseAccountsProvider(ProviderScope& scope);

} // namespace tv
