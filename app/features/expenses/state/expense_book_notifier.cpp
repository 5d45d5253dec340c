#include "expense_book_notifier.h"

#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/providers/scope_write_watch.h"

namespace tv {

namespace {

const QStringList kTables{QStringLiteral("expense_entries"), QStringLiteral("expense_accounts")};

} // namespace

ExpenseBookNotifier::ExpenseBookNotifier(ProviderScope& scope) : ExpenseBookNotifier(scope, std::make_shared<Hooks>()) {}

ExpenseBookNotifier::ExpenseBookNotifier(ProviderScope& scope, std::shared_ptr<Hooks> hooks)
    : QueryNotifier(scope.context(), QStringLiteral("expenseBook"), kTables,
                    [hooks](QString) -> QCoro::Task<QueryOutcome<ExpenseBookView>> {
                        ExpenseBookView v;
                        v.from = hooks->from;
                        v.to = hooks->to;
                        co_return QueryOutcome<ExpenseBookView>{std::move(v)};
                    }),
      m_hooks(std::move(hooks))
{
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, [this] { invalidate(); });
}

void ExpenseBookNotifier::setRange(std::optional<QDateTime> from, std::optional<QDateTime> to)
{
    m_hooks->from = std::move(from);
    m_hooks->to = std::move(to);
    invalidate();
}

QCoro::Task<ExpenseTotals> ExpenseBookNotifier::accountTotals(QString accountId)
{
    Q_UNUSED(accountId);
    co_return ExpenseTotals{};
}

QCoro::Task<QList<ExpenseEntryModel>> ExpenseBookNotifier::accountEntries(QString accountId, std::optional<QDateTime> from, std::optional<QDateTime> to)
{
    Q_UNUSED(accountId);
    Q_UNUSED(from);
    Q_UNUSED(to);
    co_return QList<ExpenseEntryModel>{};
}

QCoro::Task<QList<ExpenseEntryModel>> ExpenseBookNotifier::entries(std::optional<QDateTime> from, std::optional<QDateTime> to)
{
    Q_UNUSED(from);
    Q_UNUSED(to);
    co_return QList<ExpenseEntryModel>{};
}

void ExpenseBookNotifier::readSoon()
{
    if (!m_soon.isActive())
        m_soon.start();
}

ExpenseBookNotifier& expenseBookProvider(ProviderScope& scope)
{
    return scope.get<ExpenseBookNotifier>([&scope] { return new ExpenseBookNotifier(scope); }, KeepAlive::yes);
}

} // namespace tv

#include "moc_expense_book_notifier.cpp"
