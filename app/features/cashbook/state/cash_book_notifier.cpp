/*
 * Holds the active business's cash book as a published state and answers the screens' separate
 * questions about it. A read runs readView() on the database worker; when it begins, the file's
 * stamp is taken, and when its answer arrives, bookRead() goes out and the wait for midnight is
 * set. Changes in other stores are checked against that stamp and pass through readSoon(), which
 * folds a burst into one invalidate(). days(), entries() and the other questions share onWorker()
 * and leave the state as it is.
 */
#include "cash_book_notifier.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "core/providers/scope_store_follower.h"
#include "core/services/business_service.h"
#include "core/utils/clock.h"

#include <QtCore/QChildEvent>
#include <QtCore/QPointer>

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace tv {

namespace {

// The books the till reads: their rows arriving from the backend read it again.
const QStringList kTables{QStringLiteral("cash_entries"), QStringLiteral("transactions"), QStringLiteral("customers"),
                          QStringLiteral("suppliers"), QStringLiteral("bank_accounts")};

// One date serves both the figures and the list, so they cannot disagree when midnight falls
// during the read. If today has no rows, up to 20 of the newest are taken and todayOnly is false.
CashBookView readView(SqliteConnection& c, const QString& businessId, const QDate& today)
{
    CashBookView v;
    v.today = today;
    v.figures = till_rows::figures(c, businessId, today);
    v.overview = till_rows::between(c, businessId, today, today);
    v.todayOnly = !v.overview.isEmpty();
    if (!v.todayOnly)
        v.overview = till_rows::latest(c, businessId, CashBookView::kNewest);
    // Comes after the fallback, because names are looked up for the rows that finally make up the
    // overview.
    v.names = till_party_names::forEntries(c, businessId, v.overview);
    return v;
}

} // namespace

CashBookNotifier::CashBookNotifier(ProviderScope& scope) : CashBookNotifier(scope, std::make_shared<Hooks>()) {}

// The hooks are made before the base class because its read function needs them while m_hooks does
// not exist yet. The lambda keeps its own shared copy, so moving the pointer into m_hooks
// afterwards does not empty it.
CashBookNotifier::CashBookNotifier(ProviderScope& scope, std::shared_ptr<Hooks> hooks)
    : QueryNotifier(scope.context(), QStringLiteral("cashBook"), kTables,
                    [&scope, hooks](QString businessId) -> QCoro::Task<QueryOutcome<CashBookView>> {
                        // Taken anew for each read, in local time, so a read after midnight counts
                        // the new day.
                        const QDate today = Clock::instance().now().toLocalTime().date();
                        // Copied before the job leaves for the worker, so setBeforeRead() affects
                        // later reads and not one already handed over.
                        const std::function<void()> before = hooks->beforeRead;
                        return worker_read::onWorker<CashBookView>(scope.context(), QStringLiteral("Cash book"),
                                                                   QStringLiteral("The cash book could not be read"),
                                                                   [before, businessId, today](SqliteConnection& c) {
                                                                       if (before)
                                                                           before();
                                                                       return readView(c, businessId, today);
                                                                   });
                    }),
      m_hooks(std::move(hooks))
{
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, [this] { invalidate(); });
    // The stamp is taken as the read begins, not as it ends: a write landing in between then
    // differs from m_seen, and the next store to publish asks for another read.
    connect(this, &Notifier::changed, this, [this] {
        if (state().isLoading())
            m_seen = fileStamp();
        else if (state().loaded())
            emit bookRead();
        // Only an answer says which day it counted as today: a read that begins still holds the
        // day before midnight, and waiting for that midnight again would start the read over
        // and over until one answer got through.
        if (state().value && !state().isLoading())
            watchMidnight(state().value->today);
    });
    new ScopeStoreFollower(scope, [this](QObject* store) { watchStore(store); }, this);
}

void CashBookNotifier::watchMidnight(const QDate& today)
{
    // Several answers for the same day share one wait instead of scheduling one each.
    if (!today.isValid() || today == m_midnightOf)
        return;
    m_midnightOf = today;
    // An answer for 5 March arriving at 23:59:30 waits 30000 ms. If midnight passed while the read
    // ran, the difference is negative and becomes 0, so the new day is read without delay.
    const qint64 wait = std::max<qint64>(0, Clock::instance().now().toLocalTime().msecsTo(QDateTime(today.addDays(1), QTime(0, 0))));
    // An earlier scheduled call is not cancelled; it finds its number outdated and returns.
    const quint64 ask = ++m_midnightAsk;
    Clock::instance().schedule(std::chrono::milliseconds(wait), this, [this, ask] {
        if (ask != m_midnightAsk)
            return;
        // Cleared so that the next answer can set a wait even if it still carries the same date;
        // otherwise the check at the top would turn it away and no midnight would be awaited.
        m_midnightOf = {};
        readSoon();
    });
}

void CashBookNotifier::readSoon()
{
    // The timer has interval 0 and fires once, so calls made before it fires add nothing to the
    // pending read.
    if (!m_soon.isActive())
        m_soon.start();
}

// The notifier skips itself, since its own changed() would otherwise lead back to
// storePublished(). The unique connection keeps a store announced twice from being connected
// twice; Qt supports that for member functions, not for lambdas.
void CashBookNotifier::watchStore(QObject* store)
{
    auto* notifier = qobject_cast<Notifier*>(store);
    if (!notifier || notifier == this)
        return;
    connect(notifier, &Notifier::changed, this, &CashBookNotifier::storePublished, Qt::UniqueConnection);
}

// An equal stamp means the store published without a write to the file. The stamp covers the whole
// file, so a write to an unrelated table also causes a read. If it cannot be taken, nothing shows
// the view is current, so it is read again.
void CashBookNotifier::storePublished()
{
    try {
        if (fileStamp() != m_seen)
            readSoon();
    } catch (const std::exception&) {
        readSoon();
    }
}

std::pair<qint64, qint64> CashBookNotifier::fileStamp() const
{
    // Both numbers are needed: data_version moves when another connection commits but not for this
    // connection's own writes, which the change counter covers. They compare only with earlier
    // values from the same connection.
    SqliteConnection& c = context().service<OfflineDatabase>().connection();
    return {c.scalar("PRAGMA data_version").toLongLong(), sqlite3_total_changes64(c.raw())};
}

template <typename T>
QCoro::Task<T> CashBookNotifier::onWorker(QString what, std::function<T(SqliteConnection&, const QString&)> read)
{
    AppContext& c = context();
    // Each task is named before its await: g++ 12 may end a temporary of the co_await too early.
    QCoro::Task<QString> asking = c.service<BusinessService>().getActiveBusinessId();
    const QString business = co_await std::move(asking);
    // Without an active business the answer is an empty T, which a caller cannot tell from an
    // empty till.
    if (business.isEmpty())
        co_return T{};
    // The job owns its copy of the business id, so a switch of business during the read does not
    // change whose rows it returns.
    std::function<T(SqliteConnection&)> job = [read = std::move(read), business](SqliteConnection& connection) { return read(connection, business); };
    QCoro::Task<QueryOutcome<T>> reading = worker_read::onWorker<T>(c, what, QStringLiteral("The cash book could not be read"), std::move(job));
    QueryOutcome<T> answer = co_await std::move(reading);
    // Turns the worker's error into an exception, so a failed read is not taken for an empty one;
    // the value is opened only after this check.
    if (!answer.ok())
        throw std::runtime_error(answer.error.toStdString());
    co_return std::move(*answer.value);
}

QCoro::Task<QList<till_rows::Day>> CashBookNotifier::days(QDate first, QDate last, till_rows::Filter filter)
{
    // The dates and the filter are captured by value, because the function runs on the worker
    // while this coroutine is suspended.
    std::function<QList<till_rows::Day>(SqliteConnection&, const QString&)> read = [first, last, filter](SqliteConnection& c, const QString& b) {
        return till_rows::days(c, b, first, last, filter);
    };
    QCoro::Task<QList<till_rows::Day>> reading = onWorker<QList<till_rows::Day>>(QStringLiteral("Cash book days"), std::move(read));
    co_return co_await std::move(reading);
}

QCoro::Task<QList<CashEntryModel>> CashBookNotifier::entries(QDate first, QDate last, till_rows::Filter filter)
{
    // Uses the same till_rows::between() that fills today's overview, here with the caller's days
    // and filter.
    std::function<QList<CashEntryModel>(SqliteConnection&, const QString&)> read = [first, last, filter](SqliteConnection& c, const QString& b) {
        return till_rows::between(c, b, first, last, filter);
    };
    QCoro::Task<QList<CashEntryModel>> reading = onWorker<QList<CashEntryModel>>(QStringLiteral("Cash book entries"), std::move(read));
    co_return co_await std::move(reading);
}

QCoro::Task<QStringList> CashBookNotifier::categories()
{
    std::function<QStringList(SqliteConnection&, const QString&)> read = [](SqliteConnection& c, const QString& b) {
        return till_rows::categories(c, b);
    };
    QCoro::Task<QStringList> reading = onWorker<QStringList>(QStringLiteral("Cash book categories"), std::move(read));
    co_return co_await std::move(reading);
}

// An empty optional can also mean that no business is active, while a failed read throws.
QCoro::Task<std::optional<QDate>> CashBookNotifier::firstDay()
{
    std::function<std::optional<QDate>(SqliteConnection&, const QString&)> read = [](SqliteConnection& c, const QString& b) {
        return till_rows::firstDay(c, b);
    };
    QCoro::Task<std::optional<QDate>> reading = onWorker<std::optional<QDate>>(QStringLiteral("Cash book first day"), std::move(read));
    co_return co_await std::move(reading);
}

QCoro::Task<till_party_names::Read> CashBookNotifier::partyNames(QList<CashEntryModel> rows)
{
    // The rows are moved into the function, so the worker reads a list of its own and the caller's
    // may change meanwhile.
    std::function<till_party_names::Read(SqliteConnection&, const QString&)> read = [rows = std::move(rows)](SqliteConnection& c, const QString& b) {
        return till_party_names::forEntries(c, b, rows);
    };
    QCoro::Task<till_party_names::Read> reading = onWorker<till_party_names::Read>(QStringLiteral("Cash book party names"), std::move(read));
    co_return co_await std::move(reading);
}

// Screens should get the notifier here rather than build one, so that they share one state and one
// wait for midnight.
CashBookNotifier& cashBookProvider(ProviderScope& scope)
{
    return scope.get<CashBookNotifier>([&scope] { return new CashBookNotifier(scope); }, KeepAlive::yes);
}

} // namespace tv

#include "moc_cash_book_notifier.cpp"
