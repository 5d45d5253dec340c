/*
 * Searches one business's transactions in SQLite for the text last set. Setting a text stores it
 * in a string shared with the query function and invalidates the notifier; the query function then
 * copies the text, runs the SELECT through the worker and returns the rows together with the text
 * they answer.
 */
#include "search_feed_entries.h"

#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "features/ledger/data/ledger_entry_cells.h"
#include "features/ledger/data/ledger_sums.h"
#include "features/ledger/models/transaction_model.h"

namespace tv {

namespace {

// The amount in whole rupees as SearchEntry::wholeAmountText writes it: half a rupee away from zero.
QByteArray wholeRupees()
{
    const QByteArray p = ledger_sums::kPaisas;
    // Works on p as a whole number of paisas: 149 gives 199 / 100 = 1 and 150 gives 2. Division
    // drops the fraction toward zero, so negatives are turned positive first: -150 gives -(200 /
    // 100) = -2.
    return "CAST(CASE WHEN " + p + " >= 0 THEN (" + p + " + 50) / 100 ELSE -((50 - " + p + ") / 100) END AS TEXT)";
}

QList<SearchEntry> found(SqliteConnection& c, const QString& business, const QString& text, int limit)
{
    QList<SearchEntry> out;
    const QString folded = text.toLower();
    // instr compares literally, so a % or _ typed by the user has no wildcard meaning as it would
    // with LIKE. The rowid settles the order of entries with equal dates.
    c.eachRow("SELECT " + QByteArray(ledger_entry_cells::kColumns) + " FROM transactions t WHERE t.business_id = ?1 AND " + ledger_sums::kListed +
                  " AND (instr(lower(coalesce(t.notes, '')), ?2) > 0 OR instr(" + wholeRupees() + ", ?2) > 0)"
                  " ORDER BY t.transaction_date DESC, t.rowid DESC LIMIT ?3",
              {business, folded, limit}, [&out](const SqliteCells& cells) {
                  if (const std::optional<TransactionModel> t = ledger_entry_cells::read(cells))
                      out.append({t->customerId, t->amount, toStoredText(t->subType), t->notes, t->transactionDate.date()});
              });
    return out;
}

} // namespace

// Creates the shared string before delegating, so that the same one can reach both the query
// function and m_text.
EntrySearchNotifier::EntrySearchNotifier(AppContext& context, QObject* parent)
    : EntrySearchNotifier(context, std::make_shared<QString>(), parent)
{
}

// The base is initialised before m_text, so the lambda has copied the pointer before it is moved
// into the member.
EntrySearchNotifier::EntrySearchNotifier(AppContext& context, std::shared_ptr<QString> asked, QObject* parent)
    : QueryNotifier(
          context, QStringLiteral("entry search"), {QStringLiteral("transactions")},
          [asked, &context](QString business) -> QCoro::Task<QueryOutcome<EntrySearchAnswer>> {
              // Copied once per read, because setText() may change the shared string while the
              // worker is busy; the answer must name the text it was made for.
              const QString text = *asked;
              // A successful answer without entries, not an error.
              if (text.isEmpty())
                  co_return QueryOutcome<EntrySearchAnswer>{EntrySearchAnswer{}, {}};
              std::function<QList<SearchEntry>(SqliteConnection&)> read = [business, text](SqliteConnection& c) {
                  return found(c, business, text, kLimit);
              };
              QCoro::Task<QueryOutcome<QList<SearchEntry>>> reading =
                  worker_read::onWorker<QList<SearchEntry>>(context, QStringLiteral("Entry search"), QStringLiteral("Not searched"), std::move(read));
              QueryOutcome<QList<SearchEntry>> answer = co_await reading;
              if (!answer.ok())
                  co_return QueryOutcome<EntrySearchAnswer>{std::nullopt, answer.error};
              co_return QueryOutcome<EntrySearchAnswer>{EntrySearchAnswer{text, std::move(*answer.value)}, {}};
          },
          parent),
      m_text(std::move(asked))
{
}

void EntrySearchNotifier::setText(const QString& text)
{
    if (text == *m_text)
        return;
    *m_text = text;
    // The new text must already be stored at this point, since the read started by the
    // invalidation takes it from the shared string.
    invalidate();
}

EntrySearchNotifier& entrySearchProvider(ProviderScope& scope)
{
    return scope.get<EntrySearchNotifier>([&scope] { return new EntrySearchNotifier(scope.context()); }, KeepAlive::yes);
}

EntrySearchNotifier& entrySearchProvider()
{
    return entrySearchProvider(AppContext::current().scope());
}

} // namespace tv
