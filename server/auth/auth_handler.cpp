/*
 * Serves the account endpoints by passing each request to SQL functions and turning the status
 * word they return into a JSON answer or an ApiError. handle picks the method; a password or a
 * verified code leads through newSession to session, while a refresh goes straight to session with
 * the session it already has. Sign-up and code requests hand out no tokens. Methods that call a
 * status-returning function commit before they judge the status, so whatever the function recorded
 * outlasts a refusal. The handler itself keeps nothing between requests.
 */
#include "auth_handler.h"

#include "http/api_error.h"
#include "jwt.h"
#include "mail/masked_address.h"
#include "pg/pg_connection.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>

namespace tvb {

namespace {

// Accepts a JSON object only; an empty body or an array is refused with 400. Fields are not
// checked here: a missing one later reads as an empty string or object in the callers.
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
    // Trimming and lower-casing come before the match, so the database is given one spelling of an
    // address however it was typed. A missing or non-string field becomes empty text and fails the
    // pattern, as does a domain without a dot.
    const QString email = o.value("email").toString().trimmed().toLower();
    if (!pattern.match(email).hasMatch())
        throw ApiError(400, "validation_failed", QStringLiteral("Unable to validate email address: invalid format"));
    return email;
}

// The answer of a limit on the server.
ApiError overLimit(const char* code, const QString& message)
{
    return ApiError(429, QString::fromLatin1(code), message);
}

// session() sets no device_session_id of its own; there it can only come in with the extra claims
// of a linked device. signedIn() has to be tested first because claims is dereferenced right after
// it.
bool isDeviceCredential(const Request& r)
{
    return r.caller.signedIn() && !r.caller.claims->value("device_session_id").toString().isEmpty();
}

ApiError accountBlocked()
{
    return ApiError(403, "user_banned", QStringLiteral("Account is blocked"));
}

} // namespace

Response AuthHandler::handle(const Request& r, const QString& rest)
{
    // Path and method must both match, so a GET on signup ends in the 404 below. Database errors
    // of every endpoint are translated in the one catch, which is why the methods do not handle
    // PgError themselves.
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
    // PostgreSQL builds the whole JSON, so only the columns named here leave the table. A column
    // added to the table stays out of the answers until it is listed. An id that matches no row
    // ends in the 404.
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

Response AuthHandler::newSession(const QString& userId, const char* method)
{
    // The session is committed before any token is built, so a client is never handed tokens of a
    // session that could still be rolled back. The row gives the session's id and the refresh
    // token that goes into the answer.
    PgTransaction tx(m_db);
    PgResult started = m_db.exec("SELECT session_id, token FROM auth.start_session($1::uuid, $2)", {userId.toUtf8(), QByteArray(method)});
    tx.commit();
    return session(userId, started.text(0, 0), started.value(0, 1));
}

// Shared by new and refreshed sessions. The user is read afresh, so the e-mail claim follows the
// account as it is now and not as it was at the first sign-in.
Response AuthHandler::session(const QString& userId, const QString& sessionId, const QByteArray& refresh)
{
    const QJsonObject user = userJson(userId);
    // How and when the session began comes from its row and not from the caller. A token made by a
    // refresh therefore still carries the original method and start time in amr.
    PgResult began = m_db.exec("SELECT method, extract(epoch FROM created_at)::bigint FROM auth.sessions WHERE id = $1::uuid",
                               {sessionId.toUtf8()});
    if (began.rows() == 0)
        throw ApiError(500, "internal_error", QStringLiteral("The session was not recorded"));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // With now at 1000, the token expires at 4600. The answer gives both the span and the moment.
    const qint64 expiresAt = now + kAccessTokenSeconds;
    // session_id ties the token to its session, which every request checks; amr says how the
    // session began.
    const QJsonObject claims{{"sub", userId},
                             {"role", "authenticated"},
                             {"aud", "authenticated"},
                             {"email", user.value("email")},
                             {"session_id", sessionId},
                             {"aal", "aal1"},
                             {"amr", QJsonArray{QJsonObject{{"method", began.text(0, 0)}, {"timestamp", began.text(0, 1).toDouble()}}}},
                             {"iat", double(now)},
                             {"exp", double(expiresAt)}};
    // A linked device's credential also names its device row, business, role and level; the
    // database grants by the row as it is at each request, the claims say what was granted.
    QJsonObject bound = claims;
    // The session decides whether it belongs to a device: no value or an empty one leaves the
    // ordinary claims as they are.
    if (const auto device = m_db.scalar("SELECT auth.device_claims($1::uuid)::text", {sessionId.toUtf8()}); device && !device->isEmpty()) {
        const QJsonObject extra = QJsonDocument::fromJson(*device).object();
        // insert replaces a key that exists, so an extra claim named role would take the place of
        // "authenticated". The merge has to be finished before signing, since the signature covers
        // the claims.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            bound.insert(it.key(), it.value());
    }
    return Response::json({{"access_token", QString::fromLatin1(m_jwt.sign(bound))},
                           {"token_type", "bearer"},
                           {"expires_in", kAccessTokenSeconds},
                           {"expires_at", double(expiresAt)},
                           {"refresh_token", QString::fromLatin1(refresh)},
                           {"user", user}});
}

// No session and no usable password until the address is proved: the answer is the account the
// code will confirm, as when e-mail confirmation is on.
Response AuthHandler::signUp(const Request& r)
{
    const QJsonObject in = bodyObject(r);
    const QString email = requireEmail(in);
    const QString password = in.value("password").toString();
    // Checked before the database is asked, so a short password triggers no code and touches no
    // limit. size() counts UTF-16 units, so a character outside the basic plane counts as two.
    if (password.size() < 6)
        throw ApiError(422, "weak_password", QStringLiteral("Password should be at least 6 characters."));
    // Missing data, or data that is not an object, becomes an empty object and is stored as {}.
    const QJsonObject meta = in.value("data").toObject();
    PgTransaction tx(m_db);
    PgResult v = m_db.exec("SELECT user_id, status FROM auth.request_sign_up($1, $2, $3::jsonb, $4)",
                           {email.toUtf8(), password.toUtf8(), QJsonDocument(meta).toJson(QJsonDocument::Compact), r.peer.toUtf8()});
    tx.commit();
    // Only "taken" and "limited" refuse; any other status is answered as a code on its way.
    const QString status = v.text(0, 1);
    if (status == QLatin1String("taken"))
        throw ApiError(422, "user_already_exists", QStringLiteral("User already registered"));
    if (status == QLatin1String("limited"))
        throw overLimit("over_email_send_rate_limit", QStringLiteral("Email rate limit exceeded"));
    qInfo().noquote() << "auth: a sign-up code was sent to" << maskedAddress(email);
    // The server's clock stands in for the row's own times here; later answers built by userJson
    // carry those of the database.
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    return Response::json({{"id", v.text(0, 0)},
                           {"aud", "authenticated"},
                           {"role", "authenticated"},
                           {"email", email},
                           {"email_confirmed_at", QJsonValue::Null},
                           {"confirmation_sent_at", now},
                           {"user_metadata", meta},
                           {"app_metadata", QJsonObject{{"provider", "email"}}},
                           {"identities", QJsonArray{}},
                           {"created_at", now},
                           {"updated_at", now},
                           {"code_delivery", codeDeliveryName(m_codeRoute)}});
}

Response AuthHandler::token(const Request& r)
{
    const QString grant = r.query.queryItemValue(QStringLiteral("grant_type"));
    // The body is parsed before the grant is looked at, so broken JSON is reported as bad_json
    // even for an unknown grant type.
    const QJsonObject in = bodyObject(r);
    if (grant == QLatin1String("password")) {
        const QString email = requireEmail(in);
        PgTransaction tx(m_db);
        PgResult v = m_db.exec("SELECT user_id, status FROM auth.password_sign_in($1, $2, $3)",
                               {email.toUtf8(), in.value("password").toString().toUtf8(), r.peer.toUtf8()});
        // The commit must stay ahead of the status checks: each refusal below is a throw, and a
        // failed attempt has to remain recorded for the limit to work.
        tx.commit();
        const QString status = v.text(0, 1);
        if (status == QLatin1String("limited"))
            throw overLimit("over_request_rate_limit", QStringLiteral("Too many failed sign-ins: try again later"));
        if (status == QLatin1String("blocked"))
            throw withBlockTicket(accountBlocked(), email);
        // All remaining statuses share one answer, so the caller does not learn from it which part
        // of the credentials failed.
        if (status != QLatin1String("ok"))
            throw ApiError(400, "invalid_credentials", QStringLiteral("Invalid login credentials"));
        return newSession(v.text(0, 0), "password");
    }
    if (grant == QLatin1String("refresh_token")) {
        PgTransaction tx(m_db);
        // The session id comes back along with the token to hand out. Calling newSession here
        // would start another session and lose the amr of the first.
        PgResult v = m_db.exec("SELECT user_id, session_id, token, status FROM auth.refresh_session($1)",
                               {in.value("refresh_token").toString().toUtf8()});
        tx.commit();
        const QString status = v.text(0, 3);
        if (status == QLatin1String("blocked"))
            throw accountBlocked();
        // Not "signed out": the counter keeps its token and renews with it once resumed.
        if (status == QLatin1String("paused"))
            throw ApiError(403, "device_paused", QStringLiteral("This counter is paused by the owner"));
        // The other columns are read only once the status is "ok"; a refusal uses nothing but the
        // status.
        if (status != QLatin1String("ok"))
            throw ApiError(400, "refresh_token_not_found", QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
        return session(v.text(0, 0), v.text(0, 1), v.value(0, 2));
    }
    throw ApiError(400, "unsupported_grant_type", QStringLiteral("Unsupported grant type"));
}

// A code for an address, limited per address and per client. An address without an account
// gets no account row from it: one is made only when the code comes back.
Response AuthHandler::otp(const Request& r)
{
    const QJsonObject in = bodyObject(r);
    // The presence of the key decides, not its value: a body with both phone and email is treated
    // as a mobile request, and an empty phone is still passed on to be judged there.
    if (in.contains("phone"))
        return mobileCode(r, in.value("phone").toString());
    const QString email = requireEmail(in);
    // Creation is the default, and toBool falls back to it for anything that is not a JSON
    // boolean. The string "false" therefore still counts as true.
    const bool create = in.value("create_user").toBool(true);
    PgTransaction tx(m_db);
    const auto status = m_db.scalar("SELECT auth.request_email_code($1, $2, $3)",
                                    {email.toUtf8(), r.peer.toUtf8(), QByteArray(create ? "true" : "false")});
    tx.commit();
    if (status == QByteArray("limited"))
        throw overLimit("over_email_send_rate_limit", QStringLiteral("Email rate limit exceeded"));
    // status may hold no value, which equals neither word, so a missing answer is refused here as
    // well.
    if (status != QByteArray("sent"))
        throw ApiError(422, "otp_disabled", QStringLiteral("Signups not allowed for otp"));
    qInfo().noquote() << "auth: a sign-in code was sent to" << maskedAddress(email);
    return Response::json({{"code_delivery", codeDeliveryName(m_codeRoute)}});
}

// A sign-in code for the account registered with a mobile number, sent to the account's own
// address. The answer says only whether the number is registered.
Response AuthHandler::mobileCode(const Request& r, const QString& number)
{
    PgTransaction tx(m_db);
    const auto status = m_db.scalar("SELECT auth.request_mobile_code($1, $2)", {number.toUtf8(), r.peer.toUtf8()});
    tx.commit();
    // The status is turned into plain bytes after the commit, so a request refused below still
    // leaves its trace for the limits.
    const QByteArray answer = status.value_or(QByteArray());
    if (answer == "invalid")
        throw ApiError(422, "validation_failed", QStringLiteral("Invalid phone number"));
    if (answer == "limited")
        throw overLimit("over_sms_send_rate_limit", QStringLiteral("Too many codes requested: try again later"));
    if (answer == "unregistered")
        throw ApiError(404, "phone_not_registered", QStringLiteral("No account is registered with this number"));
    // The log line leaves out the number altogether, where the e-mail path writes a masked
    // address.
    qInfo().noquote() << "auth: a sign-in code was sent for a mobile number";
    return Response::json({{"code_delivery", codeDeliveryName(m_codeRoute)}});
}

ApiError AuthHandler::withBlockTicket(ApiError refusal, const QString& email)
{
    // Opens a transaction of its own, so callers must have committed theirs first, as token and
    // verify do. The refusal is taken by value and returned for the caller to throw; when no
    // ticket is issued it comes back unchanged.
    PgTransaction tx(m_db);
    const auto ticket = m_db.scalar("SELECT auth.issue_block_ticket($1)", {email.toUtf8()});
    tx.commit();
    if (ticket && !ticket->isEmpty())
        refusal.extra.insert("block_ticket", QString::fromUtf8(*ticket));
    return refusal;
}

Response AuthHandler::verify(const Request& r)
{
    const QJsonObject in = bodyObject(r);
    // Both branches only settle which address to check; the same verify_otp call then serves
    // mobile and e-mail codes. Outside the sms branch the address is validated before the type, so
    // a request with both wrong is told about the address.
    const QString type = in.value("type").toString();
    QString email;
    if (type == QLatin1String("sms")) {
        // A code sent for a mobile number is checked against that number's account; the caller
        // never needs the account's address.
        const auto account = m_db.scalar("SELECT email FROM auth.account_for_mobile($1)", {in.value("phone").toString().toUtf8()});
        // A number without an account gets the same code and text as a wrong code.
        if (!account)
            throw ApiError(403, "otp_invalid", QStringLiteral("Token has expired or is invalid"));
        email = QString::fromUtf8(*account);
    } else {
        email = requireEmail(in);
        if (type != QLatin1String("email") && type != QLatin1String("magiclink") && type != QLatin1String("signup"))
            throw ApiError(400, "validation_failed", QStringLiteral("Verify requires a verification type"));
    }
    PgTransaction tx(m_db);
    PgResult v = m_db.exec("SELECT user_id, status FROM auth.verify_otp($1, $2, $3)",
                           {email.toUtf8(), in.value("token").toString().toUtf8(), r.peer.toUtf8()});
    tx.commit();
    // No row counts as "invalid" and falls through to the last refusal, since there would be no
    // first row to read a status from.
    const QString status = v.rows() ? v.text(0, 1) : QStringLiteral("invalid");
    // The operator's block is told before the code is looked at, so it carries no ticket: only a
    // proved password earns one for it.
    if (status == QLatin1String("blocked"))
        throw accountBlocked();
    // The device that typed the wrong codes shows the account-blocked page, as for a block; the
    // account itself only waits out the lock.
    if (status == QLatin1String("locked"))
        throw withBlockTicket(ApiError(403, "user_banned", QStringLiteral("Too many wrong codes: code sign-in is locked for 30 minutes")),
                              email);
    if (status == QLatin1String("too_many"))
        throw overLimit("too_many_attempts", QStringLiteral("Too many attempts: request a new code"));
    // Expired and wrong codes share their text and differ only in the error code, so a client that
    // wants to tell them apart has to look at that.
    if (status == QLatin1String("expired"))
        throw ApiError(403, "otp_expired", QStringLiteral("Token has expired or is invalid"));
    if (status != QLatin1String("ok"))
        throw ApiError(403, "otp_invalid", QStringLiteral("Token has expired or is invalid"));
    // The method name matters later: requireFreshProof asks for a session proved by 'otp' before
    // it lets a password change through without the old password.
    return newSession(v.text(0, 0), "otp");
}

// Ends the caller's own session (its access tokens stop working at once), never the owner's
// other PCs or the linked counters.
Response AuthHandler::logout(const Request& r)
{
    if (!r.caller.signedIn())
        throw ApiError(401, "no_authorization", QStringLiteral("This endpoint requires a valid Bearer token"));
    PgTransaction tx(m_db);
    const QString session = r.caller.claims->value("session_id").toString();
    // A token without a session_id gives an empty string, which PostgreSQL cannot cast to uuid;
    // NULLIF turns it into NULL before the cast.
    m_db.exec("SELECT auth.end_own_session($1::uuid, NULLIF($2, '')::uuid)", {r.caller.uid().toUtf8(), session.toUtf8()});
    tx.commit();
    return Response::empty(204);
}

Response AuthHandler::user(const Request& r)
{
    if (!r.caller.signedIn())
        throw ApiError(401, "no_authorization", QStringLiteral("This endpoint requires a valid Bearer token"));
    // Read from the database and not from the token, so changes made since the token was signed
    // show up.
    return Response::json(userJson(r.caller.uid()));
}

void AuthHandler::requireFreshProof(const Request& r, const QJsonObject& in)
{
    const QByteArray uid = r.caller.uid().toUtf8();
    // Sending current_password settles the matter: when it is wrong the request is refused, with
    // no second chance through the age of the session.
    if (in.contains("current_password")) {
        // Counted like any password sign-in, so a stolen session cannot guess the password.
        PgTransaction tx(m_db);
        // The address is looked up by the caller's id inside the query, so the request has no say
        // in which account is tried. An id without a row yields no rows, which becomes an empty
        // status and is refused below.
        PgResult v = m_db.exec("SELECT p.user_id, p.status FROM auth.users u "
                               "CROSS JOIN LATERAL auth.password_sign_in(u.email, $2, $3) p WHERE u.id = $1::uuid",
                               {uid, in.value("current_password").toString().toUtf8(), r.peer.toUtf8()});
        tx.commit();
        const QString status = v.rows() ? v.text(0, 1) : QString();
        if (status == QLatin1String("limited"))
            throw overLimit("over_request_rate_limit", QStringLiteral("Too many failed sign-ins: try again later"));
        // The id that signed in must also be the caller's; both are compared as uuid text.
        if (status != QLatin1String("ok") || v.value(0, 0) != uid)
            throw ApiError(400, "invalid_credentials", QStringLiteral("The current password is wrong"));
        return;
    }
    const QByteArray session = r.caller.claims->value("session_id").toString().toUtf8();
    // PostgreSQL writes a true boolean as "t" in text form. False, null or no value all differ
    // from it and are refused.
    if (m_db.scalar("SELECT auth.session_proved($1::uuid, $2::uuid, ARRAY['otp'])", {session, uid}) != QByteArray("t"))
        throw ApiError(400, "reauthentication_needed",
                       QStringLiteral("A password change needs the current password or a code verified in the last 10 minutes"));
}

Response AuthHandler::updateUser(const Request& r)
{
    if (!r.caller.signedIn())
        throw ApiError(401, "no_authorization", QStringLiteral("This endpoint requires a valid Bearer token"));
    // Refused before the body is read, so this covers changes to the metadata as well as to the
    // password.
    if (isDeviceCredential(r))
        throw ApiError(403, "not_admin", QStringLiteral("A linked device cannot change the owner's account"));
    const QJsonObject in = bodyObject(r);
    const QByteArray uid = r.caller.uid().toUtf8();
    const bool newPassword = in.contains("password");
    if (newPassword) {
        // The length comes before the proof, so a new password that is too short does not use up a
        // counted attempt at the current one.
        if (in.value("password").toString().size() < 6)
            throw ApiError(422, "weak_password", QStringLiteral("Password should be at least 6 characters."));
        // Must run before the transaction below is opened, because the password check opens and
        // commits its own.
        requireFreshProof(r, in);
    }
    // One transaction holds both changes: an error in the password step leaves the metadata
    // unchanged too.
    PgTransaction tx(m_db);
    // The || operator merges top-level keys: {"a":1,"b":2} with {"b":3} becomes {"a":1,"b":3}. A
    // nested object is replaced whole, and a key that is not sent stays.
    if (in.contains("data"))
        m_db.exec("UPDATE auth.users SET raw_user_meta_data = raw_user_meta_data || $2::jsonb, updated_at = now() WHERE id = $1::uuid",
                  {uid, QJsonDocument(in.value("data").toObject()).toJson(QJsonDocument::Compact)});
    // The other sessions end: whoever else held the account loses it with the old password.
    if (newPassword)
        m_db.exec("SELECT auth.change_password($1::uuid, $2::uuid, $3)",
                  {uid, r.caller.claims->value("session_id").toString().toUtf8(), in.value("password").toString().toUtf8()});
    tx.commit();
    return Response::json(userJson(r.caller.uid()));
}

} // namespace tvb
