#pragma once
// The expense entries of the active business: loaded local-first with the backend's rows merged
// in, newest expense date first, and deleted with a copy in the recycle bin. Adding and editing
// entries, the accounts and the cloud-mirror copy belong to the expense book's own screens.
#include "core/providers/record_store.h"
#include "features/expenses/models/expense_entry_model.h"

#include <QCoro/QCoroTask>

namespace tv {

class ProviderScope;

class ExpenseEntryNotifier : public RecordStore<ExpenseEntryModel> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("expense_entries");
    // The older single-table form of expenses, which keeps a copy of every entry.
    static inline const QString kCopyTable = QStringLiteral("expenses");

    static inline const QString kDeleteRefused = QStringLiteral("Permission denied: Delete not allowed.");
    static inline const QString kNotSaved = QStringLiteral("The expense could not be deleted on this PC. Please try again.");

    // Starts a load without waiting for it.
    explicit ExpenseEntryNotifier(ProviderScope& scope, QObject* parent = nullptr);

    // Never fails to its caller; always ends with a list, possibly empty. An unreadable row spoils
    // only the read it came in: none of it is used.
    QCoro::Task<> loadEntries() { return load(); }
    // false without a change when this device may not delete or the local delete failed. An id
    // that is not listed is still deleted locally and on the backend.
    QCoro::Task<bool> deleteEntry(QString id);
    // A deleted entry put back from its recycle-bin copy: a new entry of the same account, amount,
    // category, description and date, without its party and attachment. false with the reason in
    // lastError when refused or not stored.
    QCoro::Task<bool> restoreEntry(ExpenseEntryModel deleted);

private:
    ProviderScope& m_scope;
};

ExpenseEntryNotifier& expenseEntriesProvider(ProviderScope& scope);
ExpenseEntryNotifier& expenseEntriesProvider();
// The entries as every reader outside the expense book takes them: the list, or empty while
// loading or after a failed load. Watchers follow expenseEntriesProvider's changed().
QList<ExpenseEntryModel> expensesProvider(ProviderScope& scope);

} // namespace tv
