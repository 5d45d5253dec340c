#include "demo_business.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "features/business/data/business_repository.h"

#include <QtCore/QUuid>

namespace tv::demo_business {

QCoro::Task<std::optional<QString>> findOrCreate(AppContext& context, QString liveBusinessId)
{
    try {
        const ContextAlive alive = ContextAlive::of(context);
        SqliteConnection* c = co_await context.service<OfflineDatabase>().database();
        alive.check();
        const QString kept = context.preferences().getString(kPreference).value_or(QString());
        if (!kept.isEmpty() && kept != liveBusinessId
            && !c->scalar("SELECT id FROM businesses WHERE id = ? LIMIT 1", {kept}).isNull())
            co_return kept;

        Business demo;
        demo.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        demo.ownerId = co_await context.service<BusinessService>().getEffectiveUserId();
        alive.check();
        demo.name = kName;
        demo.businessType = kType;
        if (!co_await BusinessRepository::save(demo)) {
            notice(QStringLiteral("Demo business error: "), QStringLiteral("the demo business could not be stored"));
            co_return std::nullopt;
        }
        alive.check();
        context.preferences().setValue(kPreference, demo.id);
        co_return demo.id;
    } catch (const std::exception& e) {
        notice(QStringLiteral("Demo business error: "), QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

} // namespace tv::demo_business
