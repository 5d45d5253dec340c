#pragma once
// The expense entries of the active business: loaded local-first with the backend's rows merged
// in, newest expense date first, and deleted with a copy in the recycle bin. Adding and editing
// entries, the accounts and the cloud-mirror copy belong to the expense book's own screens.
#include "core/providers/list_state.h"
#include "core/providers/notifier.h"
#include "features/expenses/models/expense_entry_model.h"

#include <QCoro/QCoroTask>

namespace tv {

class ProviderScope;

class ExpenseEntryNotifier : public StateNotifier<ListState<ExpenseEntryModel>> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("expense_entries");
    // The older single-table form of expenses, which keeps a copy of every entry.
    static inline const QString kCopyTable = QStringLiteral("expenses");

    // Starts a load without waiting for it.
    explicit ExpenseEntryNotifier(ProviderScope& scope, QObject* parent = nullptr);

    // Never fails to its caller; always ends with a list, possibly empty.
    QCoro::Task<> loadEntries();
    // false without a change when this device may not delete or the local delete failed. An id
    // that is not listed is still deleted locally and on the backend.
    QCoro::Task<bool> deleteEntry(QString id);
    void resetState() { setState(ListState<ExpenseEntryModel>{}); }

private:
    // Unreadable rows spoil only the read they came in: none of it is used.
    std::optional<QList<ExpenseEntryModel>> readAll(const QList<QJsonObject>& rows, const QString& source) const;
    void publish(QList<ExpenseEntryModel> entries);

    ProviderScope& m_scope;
};

ExpenseEntryNotifier& expenseEntriesProvider(ProviderScope& scope);
ExpenseEntryNotifier& expenseEntriesProvider();
// The entries as every reader outside the expense book takes them: the list, or empty while
// loading or after a failed load. Watchers follow expenseEntriesProvider's changed().
QList<ExpenseEntryModel> expensesProvider(ProviderScope& scope);

} // namespace tv
