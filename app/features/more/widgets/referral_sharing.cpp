/*
 * Builds the texts a user sends to invite others and passes them to the clipboard or the
 * platform's share plugin. Both message builders ask for the landing link and leave out their
 * download part when it is empty, so a build without a landing address still shares the code. Only
 * the share itself is asynchronous; it reports a missing plugin or a failed share in a snack bar.
 */
#include "referral_sharing.h"

#include "core/config/build_settings.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/share_plugin.h"
#include "core/utils/money.h"
#include "core/widgets/snack_bar.h"
#include "features/more/state/referral_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace tv {

QString shownReferralCode(const more::ReferralState& state)
{
    // A code that is present but empty counts as not loaded too.
    return state.myReferralCode && !state.myReferralCode->isEmpty() ? *state.myReferralCode : QStringLiteral("...");
}

QString wholeRupeesText(Money amount)
{
    // Integer division drops the rest: 15050 paisas give "Rs 150" and 99 paisas give "Rs 0".
    return QStringLiteral("Rs ") + QString::number(amount.paisas() / 100);
}

QString referralLink(const QString& code)
{
    QString landing = referralLandingUrl().trimmed();
    if (landing.isEmpty())
        return {};
    // Each trailing slash goes, so the join below puts exactly one before "ref".
    while (landing.endsWith(u'/'))
        landing.chop(1);
    return landing + QStringLiteral("/ref/") + code;
}

QString referralShareMessage(const QString& code)
{
    QStringList lines{QStringLiteral("🎉 Talvoro - Pakistan's #1 Smart AI Ledger!"), QString(),
                      QStringLiteral("Use my Referral Code and earn Rs 100 Bonus!"), QString(), QStringLiteral("🔑 Code: ") + code};
    if (const QString link = referralLink(code); !link.isEmpty())
        lines << QString() << QStringLiteral("📲 Download: ") + link;
    return lines.join(u'\n');
}

QString referralShareLine(const QString& code)
{
    QString line = QStringLiteral("Join Talvoro - Pakistan's #1 Smart AI Ledger! Use my Referral Code * ") + code +
                   QStringLiteral(" * to get Rs 100 Bonus Cash.");
    if (const QString link = referralLink(code); !link.isEmpty())
        line += QStringLiteral(" Download: ") + link;
    return line;
}

void copyReferralCode(const QString& code)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(code);
}

QCoro::Task<> shareReferralText(QWidget* context, QString text)
{
    // The widget can be destroyed while the share is pending; the guard is null then and a failure
    // goes unreported.
    QPointer<QWidget> guard(context);
    auto* share = PluginRegistry::instance().get<SharePlugin>(QLatin1String(plugin_names::share));
    if (!share) {
        SnackBar::show(context, translate(QStringLiteral("Sharing is not available on this device.")), SnackKind::error);
        co_return;
    }
    QCoro::Task<PlatformStatus> sharing = share->shareText(text);
    const PlatformStatus status = co_await std::move(sharing);
    if (!status.ok() && guard)
        SnackBar::show(guard, translate(QStringLiteral("Could not share: %1")).arg(status.error), SnackKind::error);
}

} // namespace tv
