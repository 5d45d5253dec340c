/*
 * Publishes how much each product sold on the active business's bills, recounted from the local
 * database instead of adjusted bill by bill. Construction, the stock file watch and the app reset
 * hook all end in the same reload, the watch passing through a queue that folds a burst into one
 * read. A reload finds the business, opens the database, counts on the worker and then publishes.
 * Reads may overlap, so each takes a rising number that decides whether its answer may still be
 * published.
 */
#include "product_sales_notifier.h"

#include "stock_file_watch.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/providers/provider_scope.h"
#include "core/providers/record_store_steps.h"
#include "core/utils/async.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <memory>

namespace tv {

ProductSalesNotifier::ProductSalesNotifier(AppContext& context, QObject* parent) : StateNotifier<ProductSalesState>({}, parent), m_context(context)
{
    // A sale, a return or a deleted bill moves stock, which the product store publishes; a publish
    // that wrote nothing to the file (a reload of the same products) reads nothing again.
    m_fileWatch = new StockFileWatch(context, static_cast<QObject*>(this), [this] { reloadSoon(); });
    record_store_steps::joinAppReset(
        context, QStringLiteral("invoices"), this, [this] { setState({}); }, [this] { return reload(); });
    startDetached(reload());
}

void ProductSalesNotifier::reloadSoon()
{
    if (m_reloadQueued)
        return;
    m_reloadQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the read starts, so a change arriving while that read runs can queue
        // another one.
        m_reloadQueued = false;
        startDetached(reload());
    });
}

QCoro::Task<> ProductSalesNotifier::reload()
{
    const QPointer<ProductSalesNotifier> self(this);
    const ContextAlive alive = ContextAlive::of(m_context);
    // With reads 1 and 2 under way, if 2 finishes first it sets m_published to 2, and read 1 then
    // publishes nothing. If 1 finishes first, both publish in turn.
    const quint64 asked = ++m_asked;
    m_fileWatch->seen();
    try {
        QCoro::Task<QString> asking = record_store_steps::business(m_context);
        const QString business = co_await asking;
        alive.check();
        // Shared by the worker's job, which fills it, and this coroutine, which publishes it. With
        // no active business it stays empty and is published as loaded.
        auto sold = std::make_shared<QHash<QString, ProductSale>>();
        if (!business.isEmpty()) {
            OfflineDatabase& database = m_context.service<OfflineDatabase>();
            QCoro::Task<SqliteConnection*> opening = database.database();
            co_await opening;
            alive.check();
            // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
            std::function<int(SqliteConnection&)> job = [sold, business](SqliteConnection& c) {
                *sold = product_sales_rows::soldOnBills(c, business);
                return int(sold->size());
            };
            QCoro::Task<int> reading = DatabaseWorker::run(database, std::move(job));
            co_await reading;
            alive.check();
        }
        if (!self || asked <= m_published)
            co_return;
        m_published = asked;
        setState({true, std::move(*sold)});
    } catch (...) {
        notice(QStringLiteral("Product sales notice: "), error_hooks::currentExceptionText());
        // A failure keeps the same order: an old read that fails late does not wipe the answer of
        // a newer one.
        if (self && asked > m_published) {
            m_published = asked;
            setState({});
        }
    }
}

ProductSalesNotifier& productSalesProvider(ProviderScope& scope)
{
    return scope.get<ProductSalesNotifier>([&scope] {
        auto* owner = qobject_cast<AppContext*>(scope.parent());
        return new ProductSalesNotifier(owner ? *owner : AppContext::current());
    });
}

ProductSalesNotifier& productSalesProvider()
{
    return productSalesProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_product_sales_notifier.cpp"
