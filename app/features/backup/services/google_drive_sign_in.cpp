// The browser sign-in to Google Drive and the renewal of its access token.
#include "google_drive_backup_service.h"

#include "core/app_context.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/url_launcher_plugin.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "drive_sign_in_store.h"
#include "features/backup/models/backup_error.h"
#include "oauth_loopback_listener.h"
#include "pkce.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrlQuery>

#include <memory>

namespace tv {

namespace {

// The drive.file scope reaches only files this application created or the user opened with it, so
// folder searches and listings see nothing else in the Drive.
const QString kScopes = QStringLiteral("email profile https://www.googleapis.com/auth/drive.file");

QJsonObject tokenJson(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

// A member that is missing, empty or not a string gives nullopt, so callers need a single test for
// all three.
std::optional<QString> textOf(const QJsonObject& o, const char* key)
{
    const QString v = o.value(QLatin1String(key)).toString();
    return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
}

} // namespace

// Runs the authorization code flow: listen on a local port, open the consent page, wait for the
// redirect, exchange its code for tokens, read the profile, then store the result. Every failure
// inside the try block is logged, closes the listener and is thrown on to the caller.
QCoro::Task<DesktopGoogleSignInAccount> GoogleDriveBackupService::signIn()
{
    const ContextAlive alive = ContextAlive::of(m_context);
    if (m_settings.clientId.isEmpty())
        throw BackupError(QStringLiteral("Google Drive sign-in is not set up in this build."));
    // The same value goes to the listener and into the consent address. The listener accepts only
    // a redirect that brings it back, which ties the answer to this attempt.
    const QString state = randomUrlSafeToken();
    // Only the challenge travels through the browser; the verifier is held back until the code
    // exchange, where Google checks that the two belong together.
    const PkcePair pkce = PkcePair::generate();
    auto listener = std::make_unique<OAuthLoopbackListener>(state);
    try {
        // Listening comes before redirectUri(), because the port in that address is known only
        // once the server is bound.
        if (!listener->listen())
            throw BackupError(QStringLiteral("Could not start the sign-in listener on this computer."));
        const QString redirect = listener->redirectUri();

        QUrl consent(m_settings.authBase + QStringLiteral("/o/oauth2/v2/auth"));
        QUrlQuery query;
        // "offline" asks for a refresh token, and prompt=consent makes Google issue one even if
        // the user has agreed before. Without it checkSilentSignIn would have nothing to renew
        // from.
        query.setQueryItems({{QStringLiteral("client_id"), m_settings.clientId},
                             {QStringLiteral("redirect_uri"), redirect},
                             {QStringLiteral("response_type"), QStringLiteral("code")},
                             {QStringLiteral("scope"), kScopes},
                             {QStringLiteral("access_type"), QStringLiteral("offline")},
                             {QStringLiteral("prompt"), QStringLiteral("consent")},
                             {QStringLiteral("state"), state},
                             {QStringLiteral("code_challenge"), pkce.challenge},
                             {QStringLiteral("code_challenge_method"), QStringLiteral("S256")}});
        consent.setQuery(query);
        auto* launcher = PluginRegistry::instance().get<UrlLauncherPlugin>(QLatin1String(plugin_names::urlLauncher));
        const bool opened = launcher && co_await launcher->launch(consent);
        alive.check();
        if (!opened)
            throw BackupError(QStringLiteral("Could not open the browser for Google Sign-In."));

        // Waits up to 300 seconds. No value means the time ran out, while a redirect with an empty
        // code means Google reported an error, such as access_denied.
        const auto answer = co_await listener->waitForRedirect(kSignInWait);
        alive.check();
        if (!answer)
            throw BackupError(QStringLiteral("Google Sign-In timed out. Please try again."));
        if (answer->code.isEmpty())
            throw BackupError(QStringLiteral("Google Drive authorization was canceled or failed: ") + answer->error);

        // The redirect address must be the one used in the consent request, port included, or
        // Google refuses the code.
        const QList<QPair<QString, QString>> exchange{{QStringLiteral("code"), answer->code},
                                                      {QStringLiteral("client_id"), m_settings.clientId},
                                                      {QStringLiteral("client_secret"), m_settings.clientSecret},
                                                      {QStringLiteral("redirect_uri"), redirect},
                                                      {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                                      {QStringLiteral("code_verifier"), pkce.verifier}};
        const HttpAnswer token = co_await m_http->postForm(tokenUrl(), exchange);
        alive.check();
        const QJsonObject tokens = tokenJson(token.body);
        const auto accessToken = textOf(tokens, "access_token");
        if (token.status != 200 || !accessToken)
            throw BackupError(QStringLiteral("Failed to retrieve token (%1): %2").arg(token.status).arg(token.bodyText()));

        const QUrl userInfo(m_settings.apiBase + QStringLiteral("/oauth2/v2/userinfo"));
        const HttpHeaders bearer{{"Authorization", "Bearer " + accessToken->toUtf8()}};
        // The profile only adds a name and picture to a sign-in that already has its token, so it
        // gets 30 seconds instead of the default 120, and a failure does not end the sign-in.
        const HttpAnswer profile = co_await m_http->send(GoogleHttp::Method::get, userInfo, bearer, {}, std::chrono::seconds(30));
        alive.check();
        DesktopGoogleSignInAccount account;
        account.email = QStringLiteral("Google User");
        account.id = QStringLiteral("desktop_user");
        account.accessToken = *accessToken;
        if (profile.status == 200) {
            const QJsonObject p = tokenJson(profile.body);
            account.email = textOf(p, "email").value_or(account.email);
            account.displayName = textOf(p, "name");
            account.photoUrl = textOf(p, "picture");
            account.id = textOf(p, "id").value_or(account.id);
        }

        DriveSignInStore store(m_context);
        const std::optional<QString> refreshToken = textOf(tokens, "refresh_token");
        // Tokens are saved before m_account is set, so if saving throws, the account held in
        // memory stays as it was.
        co_await store.saveTokens(*accessToken, refreshToken);
        alive.check();
        store.saveProfile(account);
        m_account = account;
        listener->close();
        co_return account;
    } catch (const std::exception& e) {
        notice(QStringLiteral("Desktop Google Sign-In error: "), QString::fromUtf8(e.what()));
        listener->close();
        throw;
    }
}

// Exchanges the stored refresh token for a new access token without involving the user. No stored
// token, a refusal, a network failure and an exception all give nullopt, so the caller can't tell
// being offline from a withdrawn consent. In these cases m_account keeps its earlier value.
QCoro::Task<std::optional<DesktopGoogleSignInAccount>> GoogleDriveBackupService::checkSilentSignIn()
{
    const ContextAlive alive = ContextAlive::of(m_context);
    try {
        DriveSignInStore store(m_context);
        const QString refreshToken = co_await store.refreshToken();
        alive.check();
        if (refreshToken.isEmpty())
            co_return std::nullopt;
        const QList<QPair<QString, QString>> renewal{{QStringLiteral("client_id"), m_settings.clientId},
                                                     {QStringLiteral("client_secret"), m_settings.clientSecret},
                                                     {QStringLiteral("refresh_token"), refreshToken},
                                                     {QStringLiteral("grant_type"), QStringLiteral("refresh_token")}};
        const HttpAnswer answer = co_await m_http->postForm(tokenUrl(), renewal);
        alive.check();
        const auto accessToken = textOf(tokenJson(answer.body), "access_token");
        if (answer.status != 200 || !accessToken)
            co_return std::nullopt;
        // Only the access token is taken from a renewal, so there is no new refresh token to hand
        // over.
        co_await store.saveTokens(*accessToken, std::nullopt);
        alive.check();
        m_account = store.storedAccount(*accessToken);
        // A copy: QCoro moves from an lvalue that is co_returned, and the member must stay.
        co_return std::optional<DesktopGoogleSignInAccount>(m_account);
    } catch (const std::exception& e) {
        notice(QStringLiteral("Desktop silent sign-in error: "), QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}

// Tries a renewal on every call, so each Drive operation starts with a token exchange when a
// refresh token is stored. If that fails but an account is in memory, its present token is used
// and Drive decides whether it still holds. With no account at all a second attempt is made before
// throwing.
QCoro::Task<HttpHeaders> GoogleDriveBackupService::getAuthHeaders()
{
    if (auto renewed = co_await checkSilentSignIn())
        m_account = std::move(renewed);
    if (!m_account) {
        auto again = co_await checkSilentSignIn();
        if (!again)
            throw BackupError(QStringLiteral("Please connect your Google Drive account first."));
        m_account = std::move(again);
    }
    co_return m_account->authHeaders();
}

QCoro::Task<> GoogleDriveBackupService::signOut()
{
    // The stored sign-in goes first; if clearing it throws, the account in memory is kept as well.
    co_await DriveSignInStore(m_context).clear();
    m_account.reset();
}

} // namespace tv
