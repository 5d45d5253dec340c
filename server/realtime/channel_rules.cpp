#include "channel_rules.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace tvb {

std::optional<ChannelRule> channelRule(const QString& channel)
{
    // Cloud-mirror notices, bill changes and the synced tables' row changes of one business.
    static const QRegularExpression business(QStringLiteral("^(?:retail_sync|invoices_sync|rows_sync)_(.{1,128})$"));
    // Referral and wallet changes of one account.
    static const QRegularExpression account(QStringLiteral("^(?:referrals_realtime|wallet_realtime)_(.{1,128})$"));
    // Device-session changes, bills of a device with no business yet, operator pushes and settings.
    static const QSet<QString> shared{QStringLiteral("device_sessions_changes"), QStringLiteral("public:invoices_live_sync"),
                                      QStringLiteral("talvoro_alerts"), QStringLiteral("admin_notifications_config_sync")};
    if (const auto m = business.match(channel); m.hasMatch())
        return ChannelRule{ChannelRule::Scope::Business, m.captured(1)};
    if (const auto m = account.match(channel); m.hasMatch())
        return ChannelRule{ChannelRule::Scope::Account, m.captured(1)};
    static const QSet<QString> console{QStringLiteral("talvoro_alerts"), QStringLiteral("admin_notifications_config_sync")};
    if (shared.contains(channel))
        return ChannelRule{ChannelRule::Scope::Shared, {}, console.contains(channel)};
    return std::nullopt;
}

} // namespace tvb
