#include "expense_book_notifier.h"

#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "core/providers/scope_write_watch.h"
#include "core/services/business_service.h"
#include "core/utils/clock.h"
#include "features/expenses/data/expense_book_rows.h"
#include "features/expenses/services/expense_storage.h"

#include <stdexcept>

namespace tv {

namespace {

// The tables the book reads: their rows arriving from the backend read it again.
const QStringList kTables{QStringLiteral("expense_entries"), QStringLiteral("expense_accounts")};
const QString& kBookUnreadable = ExpenseBookNotifier::kUnreadable;

struct BookRead {
    ExpenseBookView view;
    // For the device's first-paint copy.
    QList<ExpenseEntryModel> newest;
};

QCoro::Task<QueryOutcome<ExpenseBookView>> readBook(AppContext& context, QString businessId, std::optional<QDateTime> from,
                                                    std::optional<QDateTime> to, std::function<void()> before)
{
    const auto [monthStart, monthEnd] = expense_book_rows::monthOf(Clock::instance().now());
    const std::optional<QDateTime> first = from || to ? from : std::optional(monthStart);
    const std::optional<QDateTime> last = from || to ? to : std::optional(monthEnd);
    std::function<BookRead(SqliteConnection&)> job = [=](SqliteConnection& c) {
        if (before)
            before();
        BookRead r;
        // One snapshot: the figures and the copy agree.
        SqliteSavepoint snapshot(c);
        r.view = expense_book_rows::book(c, businessId, first, last);
        r.view.from = from;
        r.view.to = to;
        r.newest = expense_book_rows::entries(c, businessId, std::nullopt, std::nullopt, std::nullopt, int(ExpenseStorage::kCachedEntries));
        snapshot.release();
        return r;
    };
    QCoro::Task<QueryOutcome<BookRead>> reading = worker_read::onWorker<BookRead>(context, QStringLiteral("Expense book"), kBookUnreadable, std::move(job));
    QueryOutcome<BookRead> answer = co_await reading;
    if (!answer.ok())
        co_return QueryOutcome<ExpenseBookView>{std::nullopt, answer.error};
    // After each read the copy is exactly the table's newest entries.
    context.service<ExpenseStorage>().saveEntries(businessId, std::move(answer.value->newest));
    co_return QueryOutcome<ExpenseBookView>{std::move(answer.value->view)};
}

} // namespace

ExpenseBookNotifier::ExpenseBookNotifier(ProviderScope& scope) : ExpenseBookNotifier(scope, std::make_shared<Hooks>()) {}

ExpenseBookNotifier::ExpenseBookNotifier(ProviderScope& scope, std::shared_ptr<Hooks> hooks)
    : QueryNotifier(scope.context(), QStringLiteral("expenseBook"), kTables,
                    [&scope, hooks](QString businessId) -> QCoro::Task<QueryOutcome<ExpenseBookView>> {
                        return readBook(scope.context(), std::move(businessId), hooks->from, hooks->to, hooks->beforeRead);
                    }),
      m_hooks(std::move(hooks))
{
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, [this] { invalidate(); });
    m_writes = new ScopeWriteWatch(scope, this, [this] { readSoon(); });
    connect(this, &Notifier::changed, this, [this] {
        if (state().isLoading())
            m_writes->mark();
        else if (state().loaded())
            emit bookRead();
    });
    // The read the constructor started began before the watch: what it reads counts as read.
    m_writes->mark();
}

void ExpenseBookNotifier::setRange(std::optional<QDateTime> from, std::optional<QDateTime> to)
{
    if (m_hooks->from == from && m_hooks->to == to && state().value)
        return;
    m_hooks->from = std::move(from);
    m_hooks->to = std::move(to);
    invalidate();
}

void ExpenseBookNotifier::readSoon()
{
    if (!m_soon.isActive())
        m_soon.start();
}

template <typename T>
QCoro::Task<T> ExpenseBookNotifier::onWorker(QString what, std::function<T(SqliteConnection&, const QString&)> read)
{
    AppContext& c = context();
    // Each task is named before its await: g++ 12 may end a temporary of the co_await too early.
    QCoro::Task<QString> asking = c.service<BusinessService>().getActiveBusinessId();
    const QString business = co_await std::move(asking);
    if (business.isEmpty())
        co_return T{};
    std::function<T(SqliteConnection&)> job = [read = std::move(read), business](SqliteConnection& connection) { return read(connection, business); };
    QCoro::Task<QueryOutcome<T>> reading = worker_read::onWorker<T>(c, what, kBookUnreadable, std::move(job));
    QueryOutcome<T> answer = co_await std::move(reading);
    if (!answer.ok())
        throw std::runtime_error(answer.error.toStdString());
    co_return std::move(*answer.value);
}

QCoro::Task<ExpenseTotals> ExpenseBookNotifier::accountTotals(QString accountId)
{
    std::function<ExpenseTotals(SqliteConnection&, const QString&)> read = [accountId](SqliteConnection& c, const QString& b) {
        return expense_book_rows::accountTotals(c, b, accountId);
    };
    QCoro::Task<ExpenseTotals> reading = onWorker<ExpenseTotals>(QStringLiteral("Expense account totals"), std::move(read));
    co_return co_await std::move(reading);
}

QCoro::Task<QList<ExpenseEntryModel>> ExpenseBookNotifier::accountEntries(QString accountId, std::optional<QDateTime> from, std::optional<QDateTime> to)
{
    std::function<QList<ExpenseEntryModel>(SqliteConnection&, const QString&)> read = [accountId, from, to](SqliteConnection& c, const QString& b) {
        return expense_book_rows::entries(c, b, accountId, from, to);
    };
    QCoro::Task<QList<ExpenseEntryModel>> reading = onWorker<QList<ExpenseEntryModel>>(QStringLiteral("Expense account entries"), std::move(read));
    co_return co_await std::move(reading);
}

QCoro::Task<QList<ExpenseEntryModel>> ExpenseBookNotifier::entries(std::optional<QDateTime> from, std::optional<QDateTime> to)
{
    std::function<QList<ExpenseEntryModel>(SqliteConnection&, const QString&)> read = [from, to](SqliteConnection& c, const QString& b) {
        return expense_book_rows::entries(c, b, std::nullopt, from, to);
    };
    QCoro::Task<QList<ExpenseEntryModel>> reading = onWorker<QList<ExpenseEntryModel>>(QStringLiteral("Expense book entries"), std::move(read));
    co_return co_await std::move(reading);
}

ExpenseBookNotifier& expenseBookProvider(ProviderScope& scope)
{
    return scope.get<ExpenseBookNotifier>([&scope] { return new ExpenseBookNotifier(scope); }, KeepAlive::yes);
}

} // namespace tv

#include "moc_expense_book_notifier.cpp"
