#include "expense_account_page.h"

#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "features/expenses/data/expense_book_rows.h"
#include "features/expenses/state/expense_book_notifier.h"

namespace tv {

// Outside an anonymous namespace: g++ warns about coroutine frames of lambdas in them.
namespace expense_account_reads {

QCoro::Task<QueryOutcome<ExpenseAccountPage>> page(AppContext& context, QString businessId, ExpenseAccountPageQuery query, int offset,
                                                   std::optional<qsizetype> knownTotal, std::optional<ExpenseTotals> knownTotals,
                                                   std::function<void()> beforeRead)
{
    QCoro::Task<QueryOutcome<ExpenseAccountPage>> reading = worker_read::onWorker<ExpenseAccountPage>(
        context, QStringLiteral("Expense account entries"), ExpenseBookNotifier::kUnreadable,
        [=](SqliteConnection& c) {
            if (beforeRead)
                beforeRead();
            ExpenseAccountPage p;
            p.query = query;
            p.totals = knownTotals ? *knownTotals : expense_book_rows::accountTotals(c, businessId, query.accountId);
            p.total = knownTotal ? *knownTotal : expense_book_rows::entryCount(c, businessId, query.accountId, query.from, query.to);
            // A stretch past the end (entries gone since) reads the last one instead.
            p.offset = std::max(0, std::min(offset, int(p.total) - ExpenseAccountPageNotifier::kStretch));
            // An unreadable row keeps its place (counted and logged by the read): the rows after it
            // stay at theirs, and the stretch still covers the places it was read for.
            p.rows = expense_book_rows::entries(c, businessId, query.accountId, query.from, query.to, ExpenseAccountPageNotifier::kStretch,
                                                nullptr, p.offset, &p.unreadable);
            return p;
        });
    co_return co_await reading;
}

} // namespace expense_account_reads

ExpenseAccountPageNotifier::ExpenseAccountPageNotifier(ProviderScope& scope, ExpenseAccountPageQuery query, QObject* parent)
    : ExpenseAccountPageNotifier(scope, std::make_shared<Ask>(Ask{std::move(query)}), parent)
{
}

ExpenseAccountPageNotifier::ExpenseAccountPageNotifier(ProviderScope& scope, std::shared_ptr<Ask> ask, QObject* parent)
    : QueryNotifier(scope.context(), QStringLiteral("expenseAccountPage"), {},
                    [ask, &context = scope.context()](QString businessId) {
                        const bool moving = ask->kept.total().has_value();
                        return expense_account_reads::page(context, std::move(businessId), ask->query, ask->offset, ask->kept.total(),
                                                           moving ? ask->keptTotals : std::nullopt, ask->beforeRead);
                    },
                    parent),
      m_ask(std::move(ask))
{
    // Any read but a move of the stretch (another query, the book read again) counts again.
    connect(this, &Notifier::changed, this, [this] {
        if (!m_moving && state().isLoading()) {
            m_ask->kept.drop();
            m_ask->keptTotals.reset();
        }
    });
    // The book answers after every write to the expense tables and every pull of their rows.
    connect(&expenseBookProvider(scope), &ExpenseBookNotifier::bookRead, this, [this] { invalidate(); });
}

void ExpenseAccountPageNotifier::setQuery(ExpenseAccountPageQuery query)
{
    if (query == m_ask->query)
        return;
    m_ask->offset = 0;
    m_ask->query = std::move(query);
    invalidate();
}

void ExpenseAccountPageNotifier::show(int first, int last)
{
    if (!page_stretch::moveToShow(state(), first, last, kStretch, m_ask->offset, m_ask->kept))
        return;
    if (state().loaded() && state().value)
        m_ask->keptTotals = state().value->totals;
    m_moving = true;
    invalidate();
    m_moving = false;
}

QList<ExpenseEntryModel> ExpenseAccountPageNotifier::held() const
{
    return state().value ? state().value->rows : QList<ExpenseEntryModel>{};
}

std::optional<ExpenseTotals> ExpenseAccountPageNotifier::totals() const
{
    if (!state().value)
        return std::nullopt;
    return state().value->totals;
}

} // namespace tv

#include "moc_expense_account_page.cpp"
