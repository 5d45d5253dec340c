#pragma once
// The expense book of the active business as its screens show it, read by SQL on the database
// worker, never the whole book in memory: each account's money in and out and the total over all
// accounts for a range (this month unless one is set), in one pass. Until the first answer is in
// the state holds no value, so a screen shows that it is still reading, never a zero.
//
// Read again after a write to the expense tables (any store of the scope that publishes after the
// file took a write), after their rows arrive from the backend, and after a business switch (the
// state is emptied first).
//
// changed() comes with every change of the state: as a read begins (still holding the last
// answer, isLoading()) and as its answer arrives. bookRead() comes once per fresh answer: the
// moment a screen that reads its own lists reads them again.
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"
#include "core/utils/money.h"
#include "features/expenses/models/expense_book_view.h"
#include "features/expenses/models/expense_entry_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace tv {

class ProviderScope;
class ScopeWriteWatch;
class SqliteConnection;

using ExpenseBookState = QueryState<ExpenseBookView>;

class ExpenseBookNotifier : public QueryNotifier<ExpenseBookState> {
    Q_OBJECT
public:
    // What a failed read says (its cause goes to the log).
    static inline const QString kUnreadable = QStringLiteral("The expense book could not be read");

    explicit ExpenseBookNotifier(ProviderScope& scope);

    // Both ends included; none = this month (from its first moment to its last). Reads again.
    void setRange(std::optional<QDateTime> from, std::optional<QDateTime> to);

    // Reads of the active business's book on the worker; each throws std::runtime_error with the
    // reason when the file cannot be read (an empty answer always means an empty book).
    // All time.
    QCoro::Task<ExpenseTotals> accountTotals(QString accountId);
    // Newest expense date first, ties by id; an end that is none is open.
    QCoro::Task<QList<ExpenseEntryModel>> accountEntries(QString accountId, std::optional<QDateTime> from, std::optional<QDateTime> to);
    // Every account's, for the reports.
    QCoro::Task<QList<ExpenseEntryModel>> entries(std::optional<QDateTime> from, std::optional<QDateTime> to);

    // Reads again once the event loop turns: a burst of changes is read once.
    void readSoon();

    // Runs on the worker before each read of the state (tests hold the worker there).
    void setBeforeRead(std::function<void()> hook) { m_hooks->beforeRead = std::move(hook); }

signals:
    void bookRead();

private:
    struct Hooks {
        std::function<void()> beforeRead;
        // The range the state reads.
        std::optional<QDateTime> from, to;
    };
    ExpenseBookNotifier(ProviderScope& scope, std::shared_ptr<Hooks> hooks);
    template <typename T>
    QCoro::Task<T> onWorker(QString what, std::function<T(SqliteConnection&, const QString&)> read);

    std::shared_ptr<Hooks> m_hooks;
    ScopeWriteWatch* m_writes = nullptr;
    QTimer m_soon;
};

ExpenseBookNotifier& expenseBookProvider(ProviderScope& scope);

} // namespace tv
