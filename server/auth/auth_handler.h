#pragma once
#include "http/api_error.h"
#include "http/http_types.h"
#include "mail/mail_route.h"

namespace tvb {

class Jwt;
class PgConnection;

// /auth/v1/: sign-up, password and refresh-token sign-in, e-mail codes, sign-out, the user. Every
// limit and counter lives in the database, so handlers on several connections share them.
class AuthHandler {
public:
    // codeRoute: where this server's codes go, which every code request's answer names.
    AuthHandler(PgConnection& db, const Jwt& jwt, MailRoute codeRoute) : m_db(db), m_jwt(jwt), m_codeRoute(codeRoute) {}
    Response handle(const Request& request, const QString& rest);

    static constexpr int kAccessTokenSeconds = 3600;

private:
    Response signUp(const Request& r);
    Response token(const Request& r);
    Response otp(const Request& r);
    Response mobileCode(const Request& r, const QString& number);
    Response verify(const Request& r);
    // A refusal for a blocked or locked account, with the ticket that lets the refused device
    // ask later whether the block has been lifted.
    ApiError withBlockTicket(ApiError refusal, const QString& email);
    Response logout(const Request& r);
    Response user(const Request& r);
    Response updateUser(const Request& r);

    // A new session for the account, begun by method ("password", "otp").
    Response newSession(const QString& userId, const char* method);
    // The answer of a sign-in: a new access token of the session and its refresh token.
    Response session(const QString& userId, const QString& sessionId, const QByteArray& refresh);
    QJsonObject userJson(const QString& userId);
    // Refuses a password change without a fresh proof: the current password, or a session that
    // began with a code minutes ago.
    void requireFreshProof(const Request& r, const QJsonObject& in);

    PgConnection& m_db;
    const Jwt& m_jwt;
    const MailRoute m_codeRoute;
};

} // namespace tvb
