#include "stock_movements_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>

namespace tv {

namespace {

QList<StockMovement> readAll(const QList<QJsonObject>& rows)
{
    QList<StockMovement> out;
    for (const QJsonObject& row : rows) {
        QString error;
        if (auto m = StockMovement::fromJson(row, &error))
            out.append(std::move(*m));
        else
            notice(QStringLiteral("Skipped unreadable stock movement row: "), error);
    }
    return out;
}

} // namespace

StockMovementsNotifier::StockMovementsNotifier(AppContext& context, QObject* parent)
    : StateNotifier<QList<StockMovement>>({}, parent), m_context(context)
{
    startDetached(reload());
}

QCoro::Task<> StockMovementsNotifier::reload()
{
    QPointer<StockMovementsNotifier> self(this);
    const ContextAlive alive = ContextAlive::of(m_context);
    try {
        const QString business = co_await m_context.service<BusinessService>().getActiveBusinessId();
        alive.check();
        const QString table = QStringLiteral("stock_movements");
        const QString newestFirst = QStringLiteral("moved_at");
        const QList<LocalRow> local = co_await m_context.service<OfflineRepository>().getAll(table, business, newestFirst, false);
        alive.check();
        QList<QJsonObject> rows;
        for (const LocalRow& r : local)
            rows.append(QJsonObject::fromVariantMap(r.toMap()));
        if (rows.isEmpty() && m_context.service<ConnectivityService>().isOnline() && m_context.service<BackendClient>().isConfigured()) {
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
        }
        if (self)
            setState(readAll(rows));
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
