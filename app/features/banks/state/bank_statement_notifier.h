#pragma once
// One bank account's statement as a screen shows it: the lines the search, the dates and the
// sort leave, up to the page asked for, with the account's balance, read on the database worker
// and read again whenever the books may have moved it.
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"
#include "features/banks/data/bank_rows.h"

#include <memory>

namespace tv {

class ProviderScope;

class BankStatementNotifier : public QueryNotifier<QueryState<bank_rows::StatementPage>> {
    Q_OBJECT
public:
    // Reads at once for the query given.
    BankStatementNotifier(ProviderScope& scope, QString accountId, bank_rows::StatementQuery query = {}, QObject* parent = nullptr);

    // Reads again for the new query; the lines shown stay until the answer is in.
    void setQuery(const bank_rows::StatementQuery& query);
    const bank_rows::StatementQuery& query() const { return m_asked->query; }

    // Runs on the worker before each read (tests hold the worker there).
    void setBeforeRead(std::function<void()> hook) { m_asked->beforeRead = std::move(hook); }

private:
    struct Asked {
        QString accountId;
        bank_rows::StatementQuery query;
        std::function<void()> beforeRead;
    };
    BankStatementNotifier(ProviderScope& scope, std::shared_ptr<Asked> asked, QObject* parent);
    std::shared_ptr<Asked> m_asked;
};

// Every line the query leaves (its page ignored), for the printed statement.
QCoro::Task<QueryOutcome<bank_rows::StatementPage>> readWholeStatement(AppContext& context, QString accountId, bank_rows::StatementQuery query);

} // namespace tv
