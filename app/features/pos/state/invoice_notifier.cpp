/*
 * Keeps the bill store in step with changes from elsewhere and tells the screens when to read
 * again. Bill or line rows pulled by the sync engine are told at once, while mirror notices go
 * through a restartable timer into refreshChanged. Both paths end in tellChanged, which carries no
 * bill data, only a higher change count and an id. The provider functions build the store once per
 * scope, connect it to pulled bills, the recycle bin and the app reset, and build the month's
 * sales total that is read again when the store changes.
 */
#include "invoice_notifier.h"

#include "features/pos/data/pulled_invoices.h"
#include "features/pos/services/bill_figures.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/offline/worker_read.h"
#include "core/providers/layered_load.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/bill_book_relay.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"

namespace tv {

namespace {

RecordTable invoiceTable()
{
    return RecordTable{.name = InvoiceNotifier::kTable,
                       .noun = QStringLiteral("invoice"),
                       .orderBy = QStringLiteral("created_at"),
                       .ascending = false,
                       .newFirst = true,
                       .notSaved = InvoiceNotifier::kNotSaved};
}

} // namespace

// The timer is set up before watchChanges, because a mirror notice starts it through reloadSoon.
InvoiceNotifier::InvoiceNotifier(AppContext& context, QObject* parent) : RecordStore(context, invoiceTable(), parent)
{
    m_reloadTimer.setSingleShot(true);
    m_reloadTimer.setInterval(kReloadDelay);
    connect(&m_reloadTimer, &QTimer::timeout, this, [this] { startDetached(refreshChanged()); });
    watchChanges();
    // The first pass also fetches the lines of bills pulled before this store was made.
    startDetached(loadInvoices());
}

InvoiceNotifier::~InvoiceNotifier() = default;

// Stopping the timer keeps a refresh asked for before the reset from firing after it. With
// m_lastSequence empty, the next bill number is worked out from the book again.
void InvoiceNotifier::resetState()
{
    m_reloadTimer.stop();
    m_lastSaved.reset();
    m_lastSequence.clear();
    RecordStore::resetState();
}

// Ends new notices only. A coroutine already running is not cancelled here; it checks its guard
// when it resumes.
void InvoiceNotifier::dispose()
{
    m_reloadTimer.stop();
    disconnect(m_mirrorChanges);
    disconnect(m_rowsPulled);
}

void InvoiceNotifier::reloadSoon()
{
    // Starting a running QTimer restarts it, so notices at 0 ms and 1000 ms give one refresh, at
    // 2500 ms.
    m_reloadTimer.start(kReloadDelay);
}

// The count goes up before billChanged is emitted, so a listener that reads the state there sees
// the new one. The ready flag is carried over unchanged. An empty id stands for several or unknown
// bills.
void InvoiceNotifier::tellChanged(const QString& billId)
{
    InvoicesState told = state();
    ++told.changes;
    setState(told);
    emit billChanged(billId);
    context().service<BillBookRelay>().tell(billId);
}

void InvoiceNotifier::billsPulled()
{
    // If a fetch is already running, this call only sets m_fetchAgain, and the running one makes
    // another round.
    startDetached(fetchPulledLines());
}

void InvoiceNotifier::watchChanges()
{
    // Another counter's sale is announced on the mirror ("invoices"); a full refresh says "all".
    m_mirrorChanges = layered_load::reloadOnMirrorChange(this, kChangedDomain, [this] { reloadSoon(); });
    // Bill rows of the active business that the sync engine pulled (its live channel follows the
    // active business and moves with a business switch); their lines follow in the pull's own step.
    m_rowsPulled = connect(&context().service<SyncEngine>(), &SyncEngine::rowsPulled, this,
                           [this](const QString& businessId, const QStringList& tables) {
                               if (businessId != context().service<SyncEngine>().watchedBusiness())
                                   return;
                               // One pull that brings both bills and lines is told once.
                               if (tables.contains(kTable) || tables.contains(kItemsTable))
                                   tellChanged(QString());
                           });
}

void InvoiceNotifier::placeNew(const InvoiceModel& stored)
{
    tellChanged(stored.id);
}

bool InvoiceNotifier::isStoredBill(const QString& id)
{
    try {
        // A bill waiting to be deleted counts as absent. Without coalesce, a NULL _sync_status
        // would make the comparison NULL and hide a live bill.
        return context().service<OfflineDatabase>().connection().scalar(
                   "SELECT count(*) FROM invoices WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {id}).toInt() > 0;
    } catch (const std::exception& e) {
        // The save then runs and its own write finds the bill.
        notice(QStringLiteral("Invoice lookup error: "), QString::fromUtf8(e.what()));
        return false;
    }
}

// Months are those of the local clock: at UTC+5, a bill made at 20:30 UTC on 31 March counts for
// April.
Money monthlySalesTotal(const QList<InvoiceModel>& bills, const QDateTime& now)
{
    const QDate today = now.toLocalTime().date();
    Money total;
    for (const InvoiceModel& bill : bills) {
        const QDate day = bill.createdAt.toLocalTime().date();
        if (day.year() != today.year() || day.month() != today.month())
            continue;
        if (bill.returnedFromInvoiceId || bill.status == InvoiceStatus::returned)
            continue;
        total += bill.effectiveNetTotal();
    }
    return total;
}

InvoiceNotifier& invoicesProvider(ProviderScope& scope)
{
    return scope.get<InvoiceNotifier>([&scope] {
        auto* owner = qobject_cast<AppContext*>(scope.parent());
        AppContext& context = owner ? *owner : AppContext::current();
        auto* store = new InvoiceNotifier(context);
        // The bills a pull stored reach the store of their own context, if it is made; until then
        // they wait in pulled_invoices for the store's first fetch.
        pulled_invoices::listen([](AppContext& pulledFor, const QString&, const QStringList&) {
            // The check keeps a pull from creating the store just to notify it.
            if (pulledFor.scope().contains<InvoiceNotifier>())
                invoicesProvider(pulledFor.scope()).billsPulled();
        });
        store->setRecycleBin([&scope](RecycleBinNotifier::NewItem copy, const QString& business) {
            return recycleBinProvider(scope).itemWrites(std::move(copy), business);
        });
        context.service<AppResetService>().registerStore(
            {.name = InvoiceNotifier::kTable, .resetState = [store] { store->resetState(); }, .load = [store] { return store->loadInvoices(); }},
            store);
        return store;
    }, KeepAlive::yes);
}

InvoiceNotifier& invoicesProvider()
{
    return invoicesProvider(AppContext::current().scope());
}

MonthlySalesTotalNotifier& monthlySalesTotalProvider(ProviderScope& scope)
{
    return scope.get<MonthlySalesTotalNotifier>([&scope] {
        AppContext& context = scope.context();
        auto* total = new MonthlySalesTotalNotifier(
            context, QStringLiteral("monthlySalesTotal"), {InvoiceNotifier::kTable, InvoiceNotifier::kItemsTable},
            [&context](QString businessId) {
                // The time is taken on each read, so a read after midnight on the last day counts
                // the new month.
                const QDateTime now = Clock::instance().now();
                return worker_read::onWorker<Money>(context, QStringLiteral("Month sales"), QStringLiteral("The month's sales could not be read"),
                                                    [businessId, now](SqliteConnection& c) { return bill_figures::monthSales(c, businessId, now); });
            });
        // A bill stored, edited or deleted here changes the month.
        QObject::connect(&invoicesProvider(scope), &Notifier::changed, total, [total] { total->invalidate(); });
        return total;
    });
}

} // namespace tv

#include "moc_invoice_notifier.cpp"
