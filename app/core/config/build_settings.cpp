/*
 * Resolves the program's deployment settings, taking an environment variable before a stored or
 * built-in value. BuildSettings is the one group that is also stored: load reads it from
 * settings.ini under the environment, and keep writes it back there. The other getters read the
 * environment anew at each call and cache nothing, mostly through envOr. The rest is plain text
 * work: checking a shop server address, spelling a helpline number and building the push address.
 */
#include "build_settings.h"

#include "core/platform/home_paths.h"

#include <QtCore/QSettings>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>

namespace tv {

namespace {
QString pick(const char* env, const QSettings& file, const QString& key)
{
    // A variable that is set but empty counts as unset and leaves the choice to the file.
    const QString fromEnv = qEnvironmentVariable(env);
    return fromEnv.isEmpty() ? file.value(key).toString() : fromEnv;
}
} // namespace

BuildSettings BuildSettings::load(const QString& home)
{
    const QSettings file(home + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    BuildSettings s;
    s.backendUrl = pick("TALVORO_BACKEND_URL", file, QStringLiteral("backend/url")).trimmed();
    s.backendKey = pick("TALVORO_BACKEND_KEY", file, QStringLiteral("backend/key")).trimmed();
    // An address named by the environment goes with the environment's pin alone.
    s.backendPin = qEnvironmentVariableIsEmpty("TALVORO_BACKEND_URL") ? file.value(QStringLiteral("backend/pin")).toString().trimmed()
                                                                       : qEnvironmentVariable("TALVORO_BACKEND_PIN").trimmed();
    return s;
}

bool BuildSettings::keep(const QString& home, QString* why) const
{
    const QString path = home + QStringLiteral("/settings.ini");
    // Done before any value is written, so the key and pin go into a file already prepared for its
    // owner alone. On failure the reason is written through why, which must not be null.
    if (!paths::makeOwnerOnlyFile(path)) {
        *why = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    file.setValue(QStringLiteral("backend/url"), backendUrl);
    file.setValue(QStringLiteral("backend/key"), backendKey);
    // An empty pin removes the entry, so the pin of an earlier pairing does not come back at the
    // next load.
    if (backendPin.isEmpty())
        file.remove(QStringLiteral("backend/pin"));
    else
        file.setValue(QStringLiteral("backend/pin"), backendPin);
    // QSettings writes lazily; the sync forces the write now, so that status can report a failure
    // to the caller.
    file.sync();
    if (file.status() != QSettings::NoError) {
        *why = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

// Checks the form first and the transport second, and returns the first problem found. A lone "/"
// as path passes, while a longer path, a query, a fragment or a user name does not.
QString shopServerAddressProblem(const QString& url)
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const bool https = u.scheme() == QLatin1String("https");
    if (!u.isValid() || u.host().isEmpty() || !(https || u.scheme() == QLatin1String("http")) || !u.userInfo().isEmpty()
        || u.hasQuery() || u.hasFragment() || (!u.path().isEmpty() && u.path() != QLatin1String("/")))
        return QStringLiteral("%1 is no shop server address").arg(url.trimmed());
    // A host name that is not an IP literal gives a null address here, so "localhost" is compared
    // by name. No name is looked up.
    const QHostAddress host(u.host());
    const bool loopback = u.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback());
    if (!https && !loopback)
        return QStringLiteral("%1 is plain HTTP off this PC; a shop server on the network is reached by https only").arg(url.trimmed());
    return {};
}

namespace {
QString envOr(const char* name, const QString& fallback)
{
    // Trimmed before the test, so a variable holding only blanks gives the fallback.
    const QString fromEnv = qEnvironmentVariable(name).trimmed();
    return fromEnv.isEmpty() ? fallback : fromEnv;
}
} // namespace

QString serviceAccountDomain()
{
    const QString fromEnv = qEnvironmentVariable("TALVORO_ACCOUNT_DOMAIN").trimmed();
    return fromEnv.isEmpty() ? QStringLiteral("talvoro.app") : fromEnv;
}

QString supportHelplineNumber()
{
    return envOr("TALVORO_SUPPORT_HELPLINE", QString());
}

QString whatsAppChatBase()
{
    return envOr("TALVORO_WHATSAPP_BASE", QStringLiteral("https://wa.me/"));
}

QString publisherName()
{
    return envOr("TALVORO_PUBLISHER", QStringLiteral("Talvoro"));
}

QString websiteUrl()
{
    return envOr("TALVORO_WEBSITE_URL", QString());
}

QString appStoreListingUrl()
{
    return envOr("TALVORO_APP_STORE_URL", QString());
}

QString socialPageUrl()
{
    return envOr("TALVORO_SOCIAL_PAGE_URL", QString());
}

QString videoGuidesUrl()
{
    return envOr("TALVORO_VIDEO_GUIDES_URL", QString());
}

QString referralLandingUrl()
{
    // Empty when neither variable is set, as the web site has no built-in address.
    return envOr("TALVORO_REFERRAL_LANDING_URL", websiteUrl());
}

QString slipSigningSalt()
{
    return envOr("TALVORO_SLIP_SALT", QStringLiteral("talvoro.slip.salt.1"));
}

QString taxVerificationPortal()
{
    return fbrPortalUrl();
}

QString qrPaymentPageUrl()
{
    return envOr("TALVORO_QR_PAYMENT_PAGE_URL", QStringLiteral("https://talvoro.app/pay"));
}


QString fbrSandboxPostDataUrl()
{
    return envOr("TALVORO_FBR_SANDBOX_URL", QStringLiteral("https://gw.fbr.gov.pk:444/api/v1/sandbox/PostData"));
}

QString fbrLivePostDataUrl()
{
    return envOr("TALVORO_FBR_LIVE_URL", QStringLiteral("https://gw.fbr.gov.pk/api/Live/PostData"));
}

QString fbrPortalUrl()
{
    // The inner call supplies the fallback: the current variable wins, then the older one, then
    // the built-in address.
    return envOr("TALVORO_FBR_PORTAL_URL", envOr("TALVORO_TAX_VERIFY_URL", QStringLiteral("https://gw.fbr.gov.pk/verify")));
}

PrinterGuideLinks printerGuideLinks()
{
    // Designated initialisers have to stay in the order in which the struct declares its fields.
    return {
        .epsonPos = envOr("TALVORO_GUIDE_EPSON_URL", QStringLiteral("https://download.epson-biz.com/modules/pos/")),
        .xprinter = envOr("TALVORO_GUIDE_XPRINTER_URL", QStringLiteral("https://www.xprintertech.com/download")),
        .rongta = envOr("TALVORO_GUIDE_RONGTA_URL", QStringLiteral("https://www.rongtatech.com/download")),
        .starMicronics = envOr("TALVORO_GUIDE_STAR_URL", QStringLiteral("https://starmicronics.com/support/")),
        .mht = envOr("TALVORO_GUIDE_MHT_URL", QStringLiteral("https://www.mht-printer.com/download")),
        .zebraLabel = envOr("TALVORO_GUIDE_ZEBRA_URL", QStringLiteral("https://www.zebra.com/us/en/support-downloads.html")),
        .rawBtStore = envOr("TALVORO_GUIDE_RAWBT_STORE_URL",
                            QStringLiteral("https://play.google.com/store/search?q=RawBT%20thermal%20printer%20service&c=apps")),
        .bluetoothPrintApps = envOr("TALVORO_GUIDE_BT_APPS_STORE_URL",
                                    QStringLiteral("https://play.google.com/store/search?q=thermal%20bluetooth%20printer%20print%20service&c=apps")),
    };
}

// Reduces any spelling to country code and number without a "+"; the dialling and reading forms
// build on it. "0300-1234567", "00923001234567" and "3001234567" all become "923001234567". Text
// without digits gives an empty string.
QString helplineForChat(const QString& number)
{
    QString digits;
    for (const QChar ch : number)
        if (ch.isDigit())
            digits += QChar(u'0' + ch.digitValue());
    // One leading 0 is the local prefix and gives way to 92. Two are the international prefix, so
    // they must be kept out of this branch.
    if (digits.startsWith(u'0') && !digits.startsWith(QLatin1String("00")))
        digits = QStringLiteral("92") + digits.mid(1);
    else if (digits.startsWith(QLatin1String("00")))
        digits = digits.mid(2); // the international call prefix
    else if (digits.size() == 10 && digits.startsWith(u'3'))
        digits.prepend(QStringLiteral("92")); // a mobile number without its leading 0
    return digits;
}

QString helplineForDialling(const QString& number)
{
    // A number without digits would leave a bare "tel:+", so an unset helpline has to be caught by
    // the caller.
    return QStringLiteral("tel:+") + helplineForChat(number);
}

QString helplineForReading(const QString& number)
{
    const QString digits = helplineForChat(number);
    // Pakistani numbers read as country code, network or area code, subscriber: +92 300 1234567.
    if (digits.startsWith(QLatin1String("92")) && digits.size() == 12)
        return QStringLiteral("+92 ") + digits.mid(2, 3) + u' ' + digits.mid(5);
    return u'+' + digits;
}

PushServiceSettings PushServiceSettings::load()
{
    return {
        .host = envOr("TALVORO_PUSH_HOST", QStringLiteral("https://fcm.googleapis.com")),
        .projectId = envOr("TALVORO_PUSH_PROJECT_ID", QString()),
        .scope = envOr("TALVORO_PUSH_SCOPE", QStringLiteral("https://www.googleapis.com/auth/firebase.messaging")),
        .tokenUrl = envOr("TALVORO_PUSH_TOKEN_URL", QStringLiteral("https://oauth2.googleapis.com/token")),
        .clickAction = envOr("TALVORO_PUSH_CLICK_ACTION", QStringLiteral("OPEN_NOTIFICATIONS")),
        .credentialFile = envOr("TALVORO_PUSH_CREDENTIAL_FILE", QString()),
    };
}

QString PushServiceSettings::sendUrl() const
{
    QString base = host;
    // A host configured with trailing slashes would otherwise put a double slash before the path.
    while (base.endsWith(u'/'))
        base.chop(1);
    // Encoding keeps a "/" or "?" in the project id from changing the path. An empty id still
    // yields an address, so it has to be checked before sending.
    return base + QStringLiteral("/v1/projects/") + QString::fromLatin1(QUrl::toPercentEncoding(projectId))
           + QStringLiteral("/messages:send");
}


QString operatorEmail()
{
    return qEnvironmentVariable("TALVORO_OPERATOR_EMAIL").trimmed();
}

QString operatorInitialPasswordHash()
{
    const QString hash = qEnvironmentVariable("TALVORO_OPERATOR_INITIAL_HASH").trimmed();
    // Only the prefix is tested; a value without it, such as a plain password, is dropped.
    return hash.startsWith(QLatin1String("tv_mh1$")) ? hash : QString();
}

} // namespace tv
