#include "all_entries_notifier.h"

#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/ledger/data/all_entries_rows.h"
#include "transaction_notifier.h"

#include <QtCore/QTimer>

namespace tv {

namespace {

QHash<QString, QString> mapOf(const AllEntriesNotifier::Names& names)
{
    QHash<QString, QString> out;
    out.reserve(names.size());
    for (const auto& [id, name] : names)
        out.insert(id, name);
    return out;
}

} // namespace

const QStringList& AllEntriesNotifier::tables()
{
    static const QStringList all{TransactionNotifier::kTable, CashEntryNotifier::kTable, ExpenseEntryNotifier::kTable,
                                 QStringLiteral("customers"), QStringLiteral("suppliers")};
    return all;
}

AllEntriesNotifier::AllEntriesNotifier(AppContext& context, LinkRule rule, Names banks, QObject* parent)
    : AllEntriesNotifier(context, std::make_shared<Ask>(Ask{std::move(rule), std::move(banks)}), parent)
{
}

AllEntriesNotifier::AllEntriesNotifier(AppContext& context, std::shared_ptr<Ask> ask, QObject* parent)
    : QueryNotifier(context, QStringLiteral("allEntries"), tables(),
                    [ask, &context](QString businessId) {
                        // The rule and the banks as they are now: the worker holds its own copies.
                        std::function<AllEntriesBook(SqliteConnection&)> read = [businessId, rule = ask->rule,
                                                                                 banks = ask->banks](SqliteConnection& c) {
                            all_entries_rows::Book rows = all_entries_rows::read(c, businessId);
                            const AllEntriesLedger::Names names{mapOf(rows.customers), mapOf(rows.suppliers)};
                            const AllEntriesLedger::LinkOf linkOf = rule ? rule(rows.customers, rows.suppliers, banks) : nullptr;
                            return AllEntriesBook{AllEntriesLedger::prepare(rows.entries, names, linkOf)};
                        };
                        return worker_read::onWorker<AllEntriesBook>(context, QStringLiteral("AllEntries"),
                                                                     QStringLiteral("The entries could not be read"), std::move(read));
                    },
                    parent),
      m_ask(std::move(ask)), m_soon(new QTimer(this))
{
    m_soon->setSingleShot(true);
    m_soon->setInterval(0);
    connect(m_soon, &QTimer::timeout, this, &AllEntriesNotifier::invalidate);
    ProviderScope& scope = context.scope();
    for (Notifier* store : std::initializer_list<Notifier*>{&transactionsProvider(scope), &cashEntryProvider(scope), &expenseEntriesProvider(scope)})
        connect(store, &Notifier::changed, this, &AllEntriesNotifier::readSoon);
}

void AllEntriesNotifier::readSoon()
{
    if (m_shown)
        m_soon->start();
    else
        m_stale = true;
}

void AllEntriesNotifier::setShown(bool shown)
{
    m_shown = shown;
    if (shown && m_stale) {
        m_stale = false;
        m_soon->start();
    }
}

void AllEntriesNotifier::setBanks(Names banks)
{
    if (banks == m_ask->banks)
        return;
    m_ask->banks = std::move(banks);
    invalidate();
}

std::shared_ptr<const AllEntriesLedger::Book> AllEntriesNotifier::book() const
{
    return state().value ? state().value->book : nullptr;
}

} // namespace tv

#include "moc_all_entries_notifier.cpp"
