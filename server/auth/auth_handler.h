#pragma once
#include "http/http_types.h"

namespace tvb {

class Jwt;
class PgConnection;

// /auth/v1/: sign-up, password and refresh-token sign-in, e-mail codes, sign-out, the user.
class AuthHandler {
public:
    AuthHandler(PgConnection& db, const Jwt& jwt) : m_db(db), m_jwt(jwt) {}
    Response handle(const Request& request, const QString& rest);

    static constexpr int kAccessTokenSeconds = 3600;

private:
    Response signUp(const Request& r);
    Response token(const Request& r);
    Response otp(const Request& r);
    Response mobileCode(const Request& r, const QString& number);
    Response verify(const Request& r);
    Response logout(const Request& r);
    Response user(const Request& r);
    Response updateUser(const Request& r);

    // A new access token; a new refresh token unless the rotated one is given.
    Response session(const QString& userId, QByteArray refresh = {});
    QJsonObject userJson(const QString& userId);

    PgConnection& m_db;
    const Jwt& m_jwt;
};

} // namespace tvb
