#include "admin_notifier.h"

#include "core/app_context.h"
#include "core/services/preferences.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {

namespace {
AdminNotifier::Cache& memory()
{
    return AppContext::current().service<AdminNotifier::Cache>();
}
} // namespace

const AdminNotifier::Cache& AdminNotifier::cache()
{
    return memory();
}

QCoro::Task<> AdminNotifier::preloadCache()
{
    try {
        auto& c = memory();
        if (c.loaded && !c.config.value(QStringLiteral("banners")).toArray().isEmpty())
            co_return;
        const auto& prefs = AppContext::current().preferences();
        const QString raw = prefs.getString(QStringLiteral("cached_admin_system_config")).value_or(QString());
        if (!raw.isEmpty()) {
            QJsonParseError err;
            const auto doc = QJsonDocument::fromJson(raw.toUtf8(), &err);
            if (err.error != QJsonParseError::NoError || !doc.isObject())
                throw std::runtime_error(("cached configuration is not a JSON object: " + err.errorString()).toStdString());
            c.config = doc.object();
        }
        c.timestamp = prefs.getInt(QStringLiteral("cached_admin_system_config_ts")).value_or(0);
        c.loaded = true;
    } catch (...) {
        notice(QStringLiteral("Notice in AdminNotifier.preloadCache: "), error_hooks::currentExceptionText());
    }
}

} // namespace tv
