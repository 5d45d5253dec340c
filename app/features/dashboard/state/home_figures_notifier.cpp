#include "home_figures_notifier.h"

#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/dashboard/data/home_figures_rows.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/locale_notifier.h"

#include "core/offline/offline_database.h"
#include "core/offline/side_reader.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/offline/worker_read.h"
#include "core/providers/device_permission_notifier.h"
#include "core/providers/provider_scope.h"
#include "core/providers/scope_store_follower.h"
#include "core/services/device_session_service.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"

#include <QtCore/QPointer>

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace tv {

namespace {

// The books the figures count: rows of these arriving from the backend read them again.
const QStringList kTables{QStringLiteral("invoices"),     QStringLiteral("invoice_items"),   QStringLiteral("transactions"),
                          QStringLiteral("cash_entries"), QStringLiteral("expense_entries"), QStringLiteral("customers"),
                          QStringLiteral("suppliers")};

// The stores whose writes move a figure.
bool movesFigures(QObject* notifier)
{
    return qobject_cast<InvoiceNotifier*>(notifier) || qobject_cast<TransactionNotifier*>(notifier) || qobject_cast<CashEntryNotifier*>(notifier)
           || qobject_cast<ExpenseEntryNotifier*>(notifier) || qobject_cast<CustomerNotifier*>(notifier)
           || qobject_cast<SupplierNotifier*>(notifier);
}

std::pair<qint64, qint64> homeFiguresFileStamp(OfflineDatabase& database)
{
    SqliteConnection& c = database.connection();
    return {c.scalar("PRAGMA data_version").toLongLong(), sqlite3_total_changes64(c.raw())};
}

} // namespace

QCoro::Task<QueryOutcome<HomeFigures>> HomeFiguresNotifier::readFigures(ProviderScope& scope, std::shared_ptr<Asked> asked, QString businessId)
{
    // A read started now covers every change passed over before it.
    asked->stale = false;
    asked->lastRead.reset();
    const QString period = asked->period;
    const QDateTime now = Clock::instance().now();
    const AppLocale locale = localeProvider(scope).state();
    const std::function<void(Half)> before = asked->beforeHalf;
    AppContext& context = scope.context();
    const ContextAlive alive = ContextAlive::of(context);
    OfflineDatabase& database = context.service<OfflineDatabase>();
    // Open first, so the stamp below never opens the file on the window's thread.
    QCoro::Task<SqliteConnection*> opening = database.database();
    co_await std::move(opening);
    alive.check();
    // Stamped before the halves are read: a write after this, even one the read saw, counts as one
    // the figures may not hold.
    asked->lastRead = Asked::Over{homeFiguresFileStamp(database), now.toLocalTime().date(), period};
    const QString failure = QStringLiteral("The home's figures could not be read");
    const QString what = QStringLiteral("Home figures");
    std::function<home_figures_rows::LedgerHalf(SqliteConnection&)> ledgerJob = [before, businessId, now](SqliteConnection& c) {
        if (before)
            before(Half::ledger);
        return home_figures_rows::readLedgerHalf(c, businessId, now);
    };
    std::function<home_figures_rows::SalesHalf(SqliteConnection&)> salesJob = [before, businessId, period, now, locale](SqliteConnection& c) {
        if (before)
            before(Half::sales);
        return home_figures_rows::readSalesHalf(c, businessId, period, now, locale);
    };
    // Both started before either is awaited, so they run side by side; each outcome is awaited
    // whatever the other's, so no half is left running unheard.
    // The sales on the home's own reader, the ledger on the shared worker: of the two ways round,
    // the one that measured faster on a big shop.
    QCoro::Task<QueryOutcome<home_figures_rows::SalesHalf>> sales =
        side_read::onSide<home_figures_rows::SalesHalf>(*asked->side, what, failure, std::move(salesJob));
    QCoro::Task<QueryOutcome<home_figures_rows::LedgerHalf>> ledger =
        worker_read::onWorker<home_figures_rows::LedgerHalf>(context, what, failure, std::move(ledgerJob));
    QueryOutcome<home_figures_rows::LedgerHalf> ledgerRead = co_await std::move(ledger);
    QueryOutcome<home_figures_rows::SalesHalf> salesRead = co_await std::move(sales);
    // A home no longer shown keeps no connection for the next read.
    if (!asked->followed)
        asked->side->release();
    if (!ledgerRead.ok())
        co_return QueryOutcome<HomeFigures>{std::nullopt, ledgerRead.error};
    if (!salesRead.ok())
        co_return QueryOutcome<HomeFigures>{std::nullopt, salesRead.error};
    co_return QueryOutcome<HomeFigures>{home_figures_rows::joined(std::move(*ledgerRead.value), std::move(*salesRead.value)), {}};
}

std::shared_ptr<HomeFiguresNotifier::Asked> HomeFiguresNotifier::askedWithReader(ProviderScope& scope)
{
    // Before the first read, which the base class starts as it is made.
    auto asked = std::make_shared<Asked>();
    asked->side = std::make_shared<SideReader>(scope.context(), QStringLiteral("home figures"), SideReader::Pages::LetGo);
    return asked;
}

HomeFiguresNotifier::HomeFiguresNotifier(ProviderScope& scope) : HomeFiguresNotifier(scope, askedWithReader(scope)) {}

HomeFiguresNotifier::HomeFiguresNotifier(ProviderScope& scope, std::shared_ptr<Asked> asked)
    : QueryNotifier(scope.context(), QStringLiteral("homeFigures"), kTables,
                    [&scope, asked](QString businessId) { return readFigures(scope, asked, std::move(businessId)); }),
      m_scope(scope), m_asked(std::move(asked))
{
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, [this] { invalidate(); });
    connect(&localeProvider(scope), &Notifier::changed, this, &HomeFiguresNotifier::readSoon);
    connect(&context().service<SyncEngine>(), &SyncEngine::changesDelivered, this, &HomeFiguresNotifier::readSoon);
    new ScopeStoreFollower(scope, [this](QObject* store) { watchStore(store); }, this);
}

HomeFiguresNotifier::~HomeFiguresNotifier()
{
    // A read still out holds the reader until it lands. At the application's end that may be
    // after the window's connection closed: the side connection closes now, before that one.
    // Let go while the application runs, it closes once that read is over.
    if (ContextAlive::of(context()).gone())
        m_asked->side->close();
    else
        m_asked->side->release();
}

void HomeFiguresNotifier::setBeforeRead(std::function<void()> hook)
{
    if (!hook) {
        m_asked->beforeHalf = {};
        return;
    }
    m_asked->beforeHalf = [hook = std::move(hook)](Half) { hook(); };
}

bool HomeFiguresNotifier::holdsSideConnection() const
{
    return m_asked->side->holdsConnection();
}

void HomeFiguresNotifier::setPeriod(const QString& period)
{
    m_asked->period = period;
    m_soon.stop();
    invalidate();
}

void HomeFiguresNotifier::readSoon()
{
    if (!readWanted()) {
        m_asked->stale = true;
        return;
    }
    if (!m_soon.isActive())
        m_soon.start();
}

bool HomeFiguresNotifier::readWanted() const
{
    // Read ahead for a home that may open, and once one was shown only while one follows. A
    // cashier's counter never shows the home: its figures wait for a home that follows.
    if (m_followers > 0)
        return true;
    const bool cashier = devicePermissionProvider(m_scope).state().isCashier() || DeviceSessionService::instance().isCashier();
    return !m_everFollowed && !cashier;
}

void HomeFiguresNotifier::readPassedOver()
{
    m_asked->stale = true;
}

bool HomeFiguresNotifier::answerHolds() const
{
    const std::optional<Asked::Over>& over = m_asked->lastRead;
    if (!over || m_asked->stale || over->period != m_asked->period || over->day != Clock::instance().now().toLocalTime().date())
        return false;
    try {
        return homeFiguresFileStamp(context().service<OfflineDatabase>()) == over->file;
    } catch (const std::exception&) {
        return false;
    }
}

void HomeFiguresNotifier::follow()
{
    ++m_followers;
    m_everFollowed = true;
    m_asked->followed = true;
    if (std::exchange(m_asked->stale, false))
        readSoon();
}

void HomeFiguresNotifier::unfollow()
{
    m_followers = std::max(0, m_followers - 1);
    if (m_followers == 0) {
        m_asked->followed = false;
        // A home nobody shows holds no cache; the next one opens the connection again.
        m_asked->side->release();
    }
}

void HomeFiguresNotifier::watchStore(QObject* notifier)
{
    if (!movesFigures(notifier))
        return;
    // Unique: a store looked at twice is followed once.
    connect(static_cast<Notifier*>(notifier), &Notifier::changed, this, &HomeFiguresNotifier::readSoon, Qt::UniqueConnection);
}

HomeFiguresNotifier& homeFiguresProvider(ProviderScope& scope)
{
    // Kept through a reset, which reads it again at once: the unlock's reload then reads the
    // figures while the home is built, instead of when the home makes the notifier anew.
    return scope.get<HomeFiguresNotifier>([&scope] { return new HomeFiguresNotifier(scope); }, KeepAlive::yes);
}

} // namespace tv

#include "moc_home_figures_notifier.cpp"
