/*
 * Reads one account's statement in two ways: a notifier that reads again when its query or the
 * books change, and a one-off read of all lines. The notifier's query lives in a shared Asked,
 * held by both the object and the read function given to its base, so setQuery changes what the
 * next read asks for without a new notifier.
 */
#include "bank_statement_notifier.h"

#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "features/banks/state/bank_books_watch.h"
#include "features/banks/state/bank_figures_notifier.h"

namespace tv {

// The Asked is made before the other constructor runs, because the base needs it in its read
// function and is built before m_asked.
BankStatementNotifier::BankStatementNotifier(ProviderScope& scope, QString accountId, bank_rows::StatementQuery query, QObject* parent)
    : BankStatementNotifier(scope, std::make_shared<Asked>(Asked{std::move(accountId), std::move(query), {}}), parent)
{
}

BankStatementNotifier::BankStatementNotifier(ProviderScope& scope, std::shared_ptr<Asked> asked, QObject* parent)
    : QueryNotifier(scope.context(), QStringLiteral("bankStatement"), BankBooksWatch::tables(),
                    [&scope, asked](QString businessId) -> QCoro::Task<QueryOutcome<bank_rows::StatementPage>> {
                        // Copies are taken here, before the worker starts, so a setQuery during
                        // the read does not touch the values the worker is using.
                        const QString account = asked->accountId;
                        const bank_rows::StatementQuery query = asked->query;
                        const std::function<void()> before = asked->beforeRead;
                        QCoro::Task<QueryOutcome<bank_rows::StatementPage>> reading = worker_read::onWorker<bank_rows::StatementPage>(
                            scope.context(), QStringLiteral("Bank statement"), QStringLiteral("The statement could not be read"),
                            [businessId, account, query, before](SqliteConnection& c) {
                                if (before)
                                    before();
                                return bank_rows::statement(c, businessId, account, query);
                            });
                        QueryOutcome<bank_rows::StatementPage> answer = co_await reading;
                        if (answer.ok())
                            noteUnknownDirections(answer.value->unknownDirection);
                        co_return answer;
                    },
                    parent),
      m_asked(std::move(asked))
{
    new BankBooksWatch(scope, [this] { invalidate(); }, this);
}

void BankStatementNotifier::setQuery(const bank_rows::StatementQuery& query)
{
    if (query == m_asked->query)
        return;
    // The query has to be stored before invalidate(), since the next read takes it from the shared
    // Asked.
    m_asked->query = query;
    invalidate();
}

QCoro::Task<QueryOutcome<bank_rows::StatementPage>> readWholeStatement(AppContext& context, QString accountId, bank_rows::StatementQuery query)
{
    // A limit of -1 with offset 0 asks for all lines from the first; query is this function's own
    // copy, so the caller's page is kept.
    query.limit = -1;
    query.offset = 0;
    // No QueryNotifier stands behind this read to pass in the business, so it is asked for first.
    QCoro::Task<QString> asking = context.service<BusinessService>().getActiveBusinessId();
    const QString business = co_await asking;
    QCoro::Task<QueryOutcome<bank_rows::StatementPage>> reading = worker_read::onWorker<bank_rows::StatementPage>(
        context, QStringLiteral("Bank statement"), QStringLiteral("The statement could not be read"),
        [business, accountId, query](SqliteConnection& c) { return bank_rows::statement(c, business, accountId, query); });
    co_return co_await reading;
}

} // namespace tv

#include "moc_bank_statement_notifier.cpp"
