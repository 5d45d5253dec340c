#pragma once
// One expense account's entries read a stretch at a time, newest expense date first: the entries
// around what is on screen (all, or those of a chosen range of days), how many there are, and the
// account's all-time money in and out, by SQL on the database worker. The screen keeps no whole
// account in memory. A new account or range reads from the top; a row out of the held stretch
// moves it, keeping the count and the totals; the book's every fresh answer (a write, rows
// pulled) reads the same stretch again.
#include "core/providers/page_stretch.h"
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"
#include "features/expenses/models/expense_book_view.h"
#include "features/expenses/models/expense_entry_model.h"

#include <QtCore/QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace tv {

class ProviderScope;

struct ExpenseAccountPageQuery {
    QString accountId;
    // Both ends included; none = open.
    std::optional<QDateTime> from, to;
    bool operator==(const ExpenseAccountPageQuery&) const = default;
};

struct ExpenseAccountPage {
    ExpenseAccountPageQuery query;
    int offset = 0;
    QList<ExpenseEntryModel> rows;
    // Places in the whole list of the stretch's rows that could not be read: counted, shown blank.
    QList<int> unreadable;
    // The entries of the query (the range applied).
    qsizetype total = 0;
    // Every entry of the account, whatever the range.
    ExpenseTotals totals;
};

class ExpenseAccountPageNotifier : public QueryNotifier<QueryState<ExpenseAccountPage>> {
    Q_OBJECT
public:
    // Rows held around those on screen: a few screens' worth either way.
    static constexpr int kStretch = 150;

    ExpenseAccountPageNotifier(ProviderScope& scope, ExpenseAccountPageQuery query, QObject* parent = nullptr);

    const ExpenseAccountPageQuery& query() const { return m_ask->query; }
    // Another account or range reads again from the first row; the same one reads nothing.
    void setQuery(ExpenseAccountPageQuery query);
    // Rows first to last are about to show: the stretch around them is read unless held.
    void show(int first, int last);
    // How many entries the query lists, as far as read (0 before the first answer).
    int total() const { return page_stretch::total(state().value); }
    // The entry of the row, or none while its stretch is read.
    const ExpenseEntryModel* at(int row) const { return page_stretch::at(state().value, row); }
    QList<ExpenseEntryModel> held() const;
    // The all-time totals once read.
    std::optional<ExpenseTotals> totals() const;
    // Whether the answer held is that of the query asked now.
    bool answersQuery() const { return state().value && state().value->query == m_ask->query; }

    // Runs on the worker before each read (tests and benches hold the worker there).
    void setBeforeRead(std::function<void()> hook) { m_ask->beforeRead = std::move(hook); }

private:
    struct Ask {
        ExpenseAccountPageQuery query;
        int offset = 0;
        page_stretch::KeptTotal kept;
        // Kept with the count while only the stretch moves.
        std::optional<ExpenseTotals> keptTotals;
        std::function<void()> beforeRead;
    };
    ExpenseAccountPageNotifier(ProviderScope& scope, std::shared_ptr<Ask> ask, QObject* parent);

    std::shared_ptr<Ask> m_ask;
    bool m_moving = false;
};

} // namespace tv
