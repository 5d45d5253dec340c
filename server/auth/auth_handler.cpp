#include "auth_handler.h"

#include "http/api_error.h"
#include "jwt.h"
#include "pg/pg_connection.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QRegularExpression>

namespace tvb {

namespace {

QJsonObject bodyObject(const Request& r)
{
    QJsonParseError err;
    const auto doc = QJsonDocument::fromJson(r.body, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw ApiError(400, "bad_json", QStringLiteral("The body must be a JSON object"));
    return doc.object();
}

QString requireEmail(const QJsonObject& o)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString email = o.value("email").toString().trimmed().toLower();
    if (!pattern.match(email).hasMatch())
        throw ApiError(400, "validation_failed", QStringLiteral("Unable to validate email address: invalid format"));
    return email;
}

// For logs: enough to tell addresses apart, not enough to read them.
QString masked(const QString& email)
{
    const int at = email.indexOf(QLatin1Char('@'));
    return at <= 1 ? QStringLiteral("***") : email.left(1) + QStringLiteral("***") + email.mid(at);
}

} // namespace

Response AuthHandler::handle(const Request& r, const QString& rest)
{
    try {
        if (rest == QLatin1String("signup") && r.method == "POST")
            return signUp(r);
        if (rest == QLatin1String("token") && r.method == "POST")
            return token(r);
        if (rest == QLatin1String("otp") && r.method == "POST")
            return otp(r);
        if (rest == QLatin1String("verify") && r.method == "POST")
            return verify(r);
        if (rest == QLatin1String("logout") && r.method == "POST")
            return logout(r);
        if (rest == QLatin1String("user") && r.method == "GET")
            return user(r);
        if (rest == QLatin1String("user") && r.method == "PUT")
            return updateUser(r);
    } catch (const PgError& e) {
        throw fromPgError(e, r.caller.signedIn());
    }
    throw ApiError(404, "not_found", QStringLiteral("No such auth endpoint"));
}

QJsonObject AuthHandler::userJson(const QString& userId)
{
    const auto json = m_db.scalar(
        "SELECT json_build_object('id', id, 'aud', 'authenticated', 'role', 'authenticated', 'email', email, "
        "'email_confirmed_at', email_confirmed_at, 'user_metadata', raw_user_meta_data, 'app_metadata', "
        "json_build_object('provider', 'email'), 'created_at', created_at, 'updated_at', updated_at)::text "
        "FROM auth.users WHERE id = $1::uuid",
        {userId.toUtf8()});
    if (!json)
        throw ApiError(404, "user_not_found", QStringLiteral("User not found"));
    return QJsonDocument::fromJson(*json).object();
}

Response AuthHandler::session(const QString& userId, QByteArray refresh)
{
    const QJsonObject user = userJson(userId);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 expiresAt = now + kAccessTokenSeconds;
    const QJsonObject claims{{"sub", userId},
                             {"role", "authenticated"},
                             {"aud", "authenticated"},
                             {"email", user.value("email")},
                             {"iat", double(now)},
                             {"exp", double(expiresAt)}};
    if (refresh.isEmpty())
        refresh = m_db.scalar("SELECT auth.issue_refresh_token($1::uuid)", {userId.toUtf8()}).value_or(QByteArray());
    return Response::json({{"access_token", QString::fromLatin1(m_jwt.sign(claims))},
                           {"token_type", "bearer"},
                           {"expires_in", kAccessTokenSeconds},
                           {"expires_at", double(expiresAt)},
                           {"refresh_token", QString::fromLatin1(refresh)},
                           {"user", user}});
}

Response AuthHandler::signUp(const Request& r)
{
    const QJsonObject in = bodyObject(r);
    const QString email = requireEmail(in);
    const QString password = in.value("password").toString();
    if (password.size() < 6)
        throw ApiError(422, "weak_password", QStringLiteral("Password should be at least 6 characters."));
    const QByteArray meta = QJsonDocument(in.value("data").toObject()).toJson(QJsonDocument::Compact);
    std::optional<QByteArray> id;
    try {
        PgTransaction tx(m_db);
        id = m_db.scalar("SELECT auth.sign_up($1, $2, $3::jsonb)", {email.toUtf8(), password.toUtf8(), meta});
        tx.commit();
    } catch (const PgError& e) {
        if (e.sqlState == QLatin1String("23505"))
            throw ApiError(422, "user_already_exists", QStringLiteral("User already registered"));
        throw;
    }
    return session(QString::fromUtf8(*id));
}

Response AuthHandler::token(const Request& r)
{
    const QString grant = r.query.queryItemValue(QStringLiteral("grant_type"));
    const QJsonObject in = bodyObject(r);
    if (grant == QLatin1String("password")) {
        const QString email = requireEmail(in);
        const auto id = m_db.scalar("SELECT auth.password_user($1, $2)", {email.toUtf8(), in.value("password").toString().toUtf8()});
        if (!id)
            throw ApiError(400, "invalid_credentials", QStringLiteral("Invalid login credentials"));
        return session(QString::fromUtf8(*id));
    }
    if (grant == QLatin1String("refresh_token")) {
        PgTransaction tx(m_db);
        PgResult rotated = m_db.exec("SELECT user_id, token FROM auth.rotate_refresh_token($1)", {in.value("refresh_token").toString().toUtf8()});
        tx.commit();
        if (rotated.rows() == 0 || rotated.isNull(0, 0))
            throw ApiError(400, "refresh_token_not_found", QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
        return session(rotated.text(0, 0), rotated.value(0, 1));
    }
    throw ApiError(400, "unsupported_grant_type", QStringLiteral("Unsupported grant type"));
}

Response AuthHandler::otp(const Request& r)
{
    const QJsonObject in = bodyObject(r);
    if (in.contains("phone"))
        return mobileCode(r, in.value("phone").toString());
    const QString email = requireEmail(in);
    const bool create = in.value("create_user").toBool(true);
    const auto recent = m_db.scalar("SELECT count(*) FROM auth.outbox WHERE email = $1 AND created_at > now() - interval '10 minutes'",
                                    {email.toUtf8()});
    if (recent && recent->toInt() >= 5)
        throw ApiError(429, "over_email_send_rate_limit", QStringLiteral("Email rate limit exceeded"));
    PgTransaction tx(m_db);
    const auto sent = m_db.scalar("SELECT auth.issue_otp($1, 'otp', $2)", {email.toUtf8(), QByteArray(create ? "true" : "false")});
    tx.commit();
    if (sent != QByteArray("t"))
        throw ApiError(422, "otp_disabled", QStringLiteral("Signups not allowed for otp"));
    qInfo().noquote() << "auth: a sign-in code was sent to" << masked(email);
    return Response::json({});
}

// A sign-in code for the account registered with a mobile number, sent to the account's own
// address. The answer says only whether the number is registered.
Response AuthHandler::mobileCode(const Request& r, const QString& number)
{
    PgTransaction tx(m_db);
    const auto status = m_db.scalar("SELECT auth.request_mobile_code($1, $2)", {number.toUtf8(), r.peer.toUtf8()});
    tx.commit();
    const QByteArray answer = status.value_or(QByteArray());
    if (answer == "invalid")
        throw ApiError(422, "validation_failed", QStringLiteral("Invalid phone number"));
    if (answer == "limited")
        throw ApiError(429, "over_sms_send_rate_limit", QStringLiteral("Too many codes requested: try again later"));
    if (answer == "unregistered")
        throw ApiError(404, "phone_not_registered", QStringLiteral("No account is registered with this number"));
    qInfo().noquote() << "auth: a sign-in code was sent for a mobile number";
    return Response::json({});
}

Response AuthHandler::verify(const Request& r)
{
    const QJsonObject in = bodyObject(r);
    const QString type = in.value("type").toString();
    QString email;
    if (type == QLatin1String("sms")) {
        // A code sent for a mobile number is checked against that number's account; the caller
        // never needs the account's address.
        const auto account = m_db.scalar("SELECT email FROM auth.account_for_mobile($1)", {in.value("phone").toString().toUtf8()});
        if (!account)
            throw ApiError(403, "otp_invalid", QStringLiteral("Token has expired or is invalid"));
        email = QString::fromUtf8(*account);
    } else {
        email = requireEmail(in);
        if (type != QLatin1String("email") && type != QLatin1String("magiclink") && type != QLatin1String("signup"))
            throw ApiError(400, "validation_failed", QStringLiteral("Verify requires a verification type"));
    }
    PgTransaction tx(m_db);
    PgResult v = m_db.exec("SELECT user_id, status FROM auth.verify_otp($1, $2)", {email.toUtf8(), in.value("token").toString().toUtf8()});
    tx.commit();
    const QString status = v.rows() ? v.text(0, 1) : QStringLiteral("invalid");
    if (status == QLatin1String("blocked"))
        throw ApiError(403, "user_banned", QStringLiteral("Account is blocked"));
    if (status == QLatin1String("too_many"))
        throw ApiError(429, "too_many_attempts", QStringLiteral("Too many attempts: request a new code"));
    if (status == QLatin1String("expired"))
        throw ApiError(403, "otp_expired", QStringLiteral("Token has expired or is invalid"));
    if (status != QLatin1String("ok"))
        throw ApiError(403, "otp_invalid", QStringLiteral("Token has expired or is invalid"));
    return session(v.text(0, 0));
}

Response AuthHandler::logout(const Request& r)
{
    if (!r.caller.signedIn())
        throw ApiError(401, "no_authorization", QStringLiteral("This endpoint requires a valid Bearer token"));
    m_db.exec("SELECT auth.revoke_user_tokens($1::uuid)", {r.caller.uid().toUtf8()});
    return Response::empty(204);
}

Response AuthHandler::user(const Request& r)
{
    if (!r.caller.signedIn())
        throw ApiError(401, "no_authorization", QStringLiteral("This endpoint requires a valid Bearer token"));
    return Response::json(userJson(r.caller.uid()));
}

Response AuthHandler::updateUser(const Request& r)
{
    if (!r.caller.signedIn())
        throw ApiError(401, "no_authorization", QStringLiteral("This endpoint requires a valid Bearer token"));
    const QJsonObject in = bodyObject(r);
    if (in.contains("data"))
        m_db.exec("UPDATE auth.users SET raw_user_meta_data = raw_user_meta_data || $2::jsonb, updated_at = now() WHERE id = $1::uuid",
                  {r.caller.uid().toUtf8(), QJsonDocument(in.value("data").toObject()).toJson(QJsonDocument::Compact)});
    if (in.contains("password")) {
        const QString password = in.value("password").toString();
        if (password.size() < 6)
            throw ApiError(422, "weak_password", QStringLiteral("Password should be at least 6 characters."));
        m_db.exec("UPDATE auth.users SET encrypted_password = crypt($2, gen_salt('bf')), updated_at = now() WHERE id = $1::uuid",
                  {r.caller.uid().toUtf8(), password.toUtf8()});
    }
    return Response::json(userJson(r.caller.uid()));
}

} // namespace tvb
