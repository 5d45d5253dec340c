#include "stock_movements_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/offline/table_description.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>

namespace tv {

namespace {

struct Read {
    QList<StockMovement> movements;
    QStringList skipped;
    // Per product id its positions in movements, when built beside them.
    std::optional<QHash<QString, QList<int>>> byProduct;
};

QHash<QString, QList<int>> positionsByProduct(const QList<StockMovement>& movements)
{
    QHash<QString, QList<int>> out;
    for (int i = 0; i < movements.size(); ++i)
        out[movements[i].productId].append(i);
    return out;
}

Read readAll(const QList<QJsonObject>& rows)
{
    Read out;
    out.movements.reserve(rows.size());
    for (const QJsonObject& row : rows) {
        QString error;
        if (auto m = StockMovement::fromJson(row, &error))
            out.movements.append(std::move(*m));
        else
            out.skipped.append(error);
    }
    return out;
}

// The business's local movements, newest first. A big shop keeps hundreds of thousands, which
// take seconds to read and decode: the work runs on the database worker, not the GUI thread.
QCoro::Task<Read> readLocal(AppContext& context, QString businessId)
{
    auto out = std::make_shared<Read>();
    const QStringList flags = TableSpecs::of(QStringLiteral("stock_movements")).flagColumns;
    std::function<int(SqliteConnection&)> job = [out, flags, businessId](SqliteConnection& c) {
        const QList<LocalRow> local = c.rows("SELECT * FROM stock_movements WHERE business_id = ? "
                                             "AND (_sync_status IS NULL OR _sync_status != 'pending_delete') ORDER BY moved_at DESC",
                                             {businessId}, flags);
        QList<QJsonObject> rows;
        rows.reserve(local.size());
        for (const LocalRow& r : local)
            rows.append(QJsonObject::fromVariantMap(r.toMap()));
        *out = readAll(rows);
        out->byProduct = positionsByProduct(out->movements);
        return int(out->movements.size());
    };
    co_await DatabaseWorker::run(context.service<OfflineDatabase>(), std::move(job));
    co_return std::move(*out);
}

void tellSkipped(const QStringList& skipped)
{
    for (const QString& error : skipped)
        notice(QStringLiteral("Skipped unreadable stock movement row: "), error);
}

} // namespace

StockMovementsNotifier::StockMovementsNotifier(AppContext& context, QObject* parent)
    : StateNotifier<QList<StockMovement>>({}, parent), m_context(context)
{
    // Connected before any watcher, so the positions fit the list they read: those built with
    // the list are taken, else they are made when first asked.
    connect(this, &Notifier::changed, this, [this] {
        m_byProductFits = m_builtPositions.has_value();
        m_byProduct = std::move(m_builtPositions).value_or(QHash<QString, QList<int>>{});
        m_builtPositions.reset();
    });
    // Another counter's movements arrive with the sync engine's pulls: an open history lists
    // them once they are stored.
    connect(&context.service<SyncEngine>(), &SyncEngine::rowsPulled, this, [this](const QString& businessId, const QStringList& tables) {
        if (tables.contains(QStringLiteral("stock_movements")) && businessId == m_context.service<SyncEngine>().watchedBusiness())
            startDetached(reload());
    });
    startDetached(reload());
}

const QList<int>& StockMovementsNotifier::positionsOf(const QString& productId) const
{
    if (!m_byProductFits) {
        m_byProduct = positionsByProduct(state());
        m_byProductFits = true;
    }
    static const QList<int> kNone;
    const auto found = m_byProduct.constFind(productId);
    return found == m_byProduct.cend() ? kNone : found.value();
}

QCoro::Task<> StockMovementsNotifier::reload()
{
    QPointer<StockMovementsNotifier> self(this);
    const ContextAlive alive = ContextAlive::of(m_context);
    try {
        const QString business = co_await m_context.service<BusinessService>().getActiveBusinessId();
        alive.check();
        const quint64 asked = ++m_reloadsAsked;
        Read read;
        try {
            QCoro::Task<Read> reading = readLocal(m_context, business);
            read = co_await std::move(reading);
        } catch (const std::exception& e) {
            // An unreadable file counts as no local movement: the backend may still answer.
            notice(QStringLiteral("Stock movement history notice: "), QString::fromUtf8(e.what()));
        }
        alive.check();
        // The reads run off the GUI thread and may end out of order: one that a newer read has
        // already published over publishes nothing (what it read is older).
        if (!self || asked <= m_reloadPublished)
            co_return;
        tellSkipped(read.skipped);
        if (read.movements.isEmpty() && read.skipped.isEmpty() && m_context.service<ConnectivityService>().isOnline()
            && m_context.service<BackendClient>().isConfigured()) {
            QList<QJsonObject> rows;
            BackendQuery q = m_context.service<BackendClient>().from(QStringLiteral("stock_movements"));
            q.select(QStringLiteral("*, product:product_id(name)"))
                .eq(QStringLiteral("business_id"), business)
                .order(QStringLiteral("moved_at"), false)
                .limit(kRemoteLimit);
            QCoro::Task<BackendResult<QJsonArray>> request = q.execute();
            const auto answer = co_await std::move(request);
            alive.check();
            if (answer.ok())
                for (const QJsonValue& v : answer.value.value_or(QJsonArray()))
                    rows.append(v.toObject());
            read = readAll(rows);
            tellSkipped(read.skipped);
        }
        if (self && asked > m_reloadPublished) {
            m_reloadPublished = asked;
            m_builtPositions = std::move(read.byProduct);
            setState(std::move(read.movements));
        }
    } catch (...) {
        notice(QStringLiteral("Stock movement history notice: "), error_hooks::currentExceptionText());
        if (self)
            setState({});
    }
}

StockMovementsNotifier& stockMovementsProvider(ProviderScope& scope)
{
    return scope.get<StockMovementsNotifier>([&scope] {
        auto* owner = qobject_cast<AppContext*>(scope.parent());
        return new StockMovementsNotifier(owner ? *owner : AppContext::current());
    });
}

StockMovementsNotifier& stockMovementsProvider()
{
    return stockMovementsProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_stock_movements_notifier.cpp"
