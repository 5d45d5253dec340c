/*
 * Ties the counter's settings to the general SettingsRowStore, which does the work; this code
 * supplies the names, the time limit and the reader.
 */
#include "pos_settings_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"

namespace tv {

namespace {

// Every copy of the counter's settings reads: a value of the wrong kind keeps its default.
std::optional<PosSettingsModel> readCopy(const QJsonObject& copy, QString*)
{
    // The second parameter has no name because this reader reports no error text through it.
    return PosSettingsModel::fromJson(copy);
}

} // namespace

// The fields are named in the order the options type declares them, as designated initializers
// require.
PosSettingsNotifier::PosSettingsNotifier(QObject* parent)
    : SettingsRowStore({.table = kTable,
                        .domain = kDomain,
                        .noticeName = QStringLiteral("PosSettings"),
                        .notStored = QStringLiteral("The settings could not be saved on this device"),
                        .backendLimit = kBackendReadLimit},
                       &PosSettingsModel::defaults, &readCopy, parent)
{
}

PosSettingsNotifier& posSettingsProvider(ProviderScope& scope)
{
    return scope.get<PosSettingsNotifier>([] { return new PosSettingsNotifier; }, KeepAlive::yes);
}

PosSettingsNotifier& posSettingsProvider()
{
    return posSettingsProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_pos_settings_notifier.cpp"
