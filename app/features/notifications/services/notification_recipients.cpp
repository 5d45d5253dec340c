/*
 * Works out which texts stand for the signed-in user and tests a notification's targets against
 * them. currentUserInfo fills an id and a phone from a chain of sources, identifiersOf turns them
 * into a set, and isMeantFor looks the targets up in that set, then falls back to comparing phone
 * digits. Target entries pass through recipientText, so a number and a string holding the same
 * digits compare equal. Nothing is remembered between calls; the caller carries the set and the
 * phone digits from one step to the next.
 */
#include "notification_recipients.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "core/services/secure_store.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonValue>

#include <chrono>
#include <memory>

namespace tv::notification_recipients {

namespace {

// Given to each of the two secure-store reads in turn, so two that run out add up to a second
// before the preferences are tried.
constexpr std::chrono::milliseconds kRecipientSecureLimit{500};

// An id or phone may be stored as a number or as text; both come out as the same text here. Null,
// lists and objects give an empty text, which matches nobody.
QString recipientText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        // Whole numbers are printed as integers: 9876543210 stays "9876543210", where the plain
        // double form would give "9.87654e+09" and match no phone.
        const double d = value.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// Fills what is still missing from a stored profile text.
void fillFromProfileText(const QString& text, CurrentUserInfo& user)
{
    if (text.trimmed().isEmpty())
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject profile = doc.object();
    // Only a missing id is filled. A value of an unusable kind leaves an id that is set but empty,
    // which is why currentUserInfo later tests for emptiness too.
    if (!user.id && profile.contains(QLatin1String("id")) && !profile.value(QLatin1String("id")).isNull())
        user.id = recipientText(profile.value(QLatin1String("id")));
    if (!user.phone) {
        // The first key with a non-null value wins: with mobile_number null and phone "98765", the
        // phone is taken.
        for (const char* key : {"mobile_number", "phone", "phoneNumber"}) {
            const QJsonValue v = profile.value(QLatin1String(key));
            if (!v.isUndefined() && !v.isNull()) {
                user.phone = recipientText(v);
                break;
            }
        }
    }
}

// Keeps only the ASCII digits, so "+91 98765-43210" becomes "919876543210".
QString digitsOf(const QString& text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return digits;
}

// A candidate against the user's phone: the same digits, or, once the phone's tail has seven
// digits, one ending with the other.
bool phoneMatches(const QString& candidate, const QString& phoneDigits)
{
    if (phoneDigits.isEmpty())
        return false;
    const QString digits = digitsOf(candidate);
    if (digits.isEmpty())
        return false;
    if (digits == phoneDigits)
        return true;
    // For the phone "919876543210" the tail is "9876543210", so a candidate "09876543210" matches
    // by its ending. A phone "12345" has a tail of five digits and matches only when the digits
    // are equal.
    const QString tail = phoneTailOf(phoneDigits);
    if (tail.size() < 7)
        return false;
    return digits.endsWith(tail) || phoneDigits.endsWith(digits);
}

// The joined lists of extra_data; *broken when a target key holds something other than a list.
QStringList extraTargets(const QJsonValue& extra, bool* broken)
{
    // extra_data may be an object or the JSON text of one. Text that is no object leaves this
    // empty and gives no targets, without setting *broken.
    QJsonObject object;
    if (extra.isObject()) {
        object = extra.toObject();
    } else if (extra.isString()) {
        const QJsonDocument doc = QJsonDocument::fromJson(extra.toString().toUtf8());
        if (doc.isObject())
            object = doc.object();
    }
    QStringList targets;
    for (const char* key : {"all_target_identifiers", "target_user_ids", "target_phones", "target_business_ids"}) {
        const QJsonValue list = object.value(QLatin1String(key));
        if (list.isUndefined() || list.isNull())
            continue;
        // One bad key spoils the whole answer: targets already gathered from earlier keys are
        // dropped. *broken is only ever set here, so the caller must start it at false.
        if (!list.isArray()) {
            *broken = true;
            return {};
        }
        for (const QJsonValue& v : list.toArray())
            targets.append(recipientText(v).trimmed());
    }
    return targets;
}

} // namespace

QString phoneDigitsOf(const QString& phone)
{
    return digitsOf(phone);
}

QString phoneTailOf(const QString& phoneDigits)
{
    return phoneDigits.size() >= 10 ? phoneDigits.right(10) : phoneDigits;
}

QStringList targetListOf(const QJsonValue& targetUsers)
{
    QStringList list;
    if (targetUsers.isArray()) {
        for (const QJsonValue& v : targetUsers.toArray())
            list.append(recipientText(v).trimmed());
        return list;
    }
    if (!targetUsers.isString())
        return list;
    const QString text = targetUsers.toString();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Valid JSON that is not a list ends here with an empty answer; "{}" takes this way too. Only
    // text that fails to parse, such as {a,b}, goes on to be read as an array literal.
    if (error.error == QJsonParseError::NoError) {
        if (doc.isArray())
            for (const QJsonValue& v : doc.array())
                list.append(recipientText(v).trimmed());
        return list;
    }
    // An array literal as Postgres writes it: {a,b} or {"a","b"}.
    QString literal = text;
    literal.remove(QLatin1Char('{')).remove(QLatin1Char('}')).remove(QLatin1Char('"'));
    for (const QString& part : literal.split(QLatin1Char(',')))
        list.append(part.trimmed());
    return list;
}

// Each source fills only what the ones before it left missing, and each has its own try block, so
// one that throws just passes the turn to the next. After every wait the context may be gone; what
// was gathered is then returned without touching it.
QCoro::Task<CurrentUserInfo> currentUserInfo()
{
    AppContext& context = AppContext::current();
    const std::weak_ptr<const void> alive = context.aliveToken();
    CurrentUserInfo user;
    try {
        // The first key with a stored text ends the loop, even if that text lacks an id or a
        // phone; the session is not read as well.
        for (const QString key : {QStringLiteral("user_profile"), QStringLiteral("user_session")}) {
            QCoro::Task<SecureStore::BoundedRead> reading = context.secureStore().readWithin(key, kRecipientSecureLimit);
            const SecureStore::BoundedRead read = co_await std::move(reading);
            if (alive.expired())
                co_return user;
            if (read.answered && read.value) {
                fillFromProfileText(*read.value, user);
                break;
            }
        }
    } catch (...) {
    }
    try {
        if (!user.id || !user.phone) {
            Preferences& prefs = context.preferences();
            const std::optional<QString> profile = prefs.getString(QStringLiteral("user_profile"));
            fillFromProfileText(profile ? *profile : prefs.getString(QStringLiteral("user_session")).value_or(QString()),
                                user);
            if (!user.id)
                user.id = prefs.getString(QStringLiteral("user_id"));
            if (!user.phone)
                user.phone = prefs.getString(QStringLiteral("user_phone"));
        }
    } catch (...) {
    }
    try {
        if (!user.id || user.id->isEmpty()) {
            QCoro::Task<QString> asking = context.service<BusinessService>().getEffectiveUserId();
            const QString effective = co_await std::move(asking);
            if (alive.expired())
                co_return user;
            // The nil id is refused, so it never becomes an identifier that notifications could be
            // matched against.
            if (!effective.isEmpty() && effective != BusinessService::kNilUserId)
                user.id = effective;
        }
    } catch (...) {
    }
    try {
        const auto& session = context.service<BackendClient>().auth().session();
        if (session) {
            if (!user.id)
                user.id = session->user.id;
            if (!user.phone) {
                const QJsonValue phone = session->user.userMetadata.value(QLatin1String("phone"));
                if (phone.isString() && !phone.toString().isEmpty())
                    user.phone = phone.toString();
            }
        }
    } catch (...) {
    }
    try {
        if (!user.phone) {
            QCoro::Task<SqliteConnection*> opening = context.service<OfflineDatabase>().database();
            SqliteConnection* db = co_await std::move(opening);
            if (alive.expired())
                co_return user;
            if (db) {
                // The last source for the phone: whichever business row comes first, as the query
                // sets no order.
                const QVariant phone = db->scalar("SELECT phone FROM businesses LIMIT 1");
                if (phone.isValid() && !phone.isNull())
                    user.phone = phone.toString();
            }
        }
    } catch (...) {
    }
    co_return user;
}

QSet<QString> identifiersOf(const CurrentUserInfo& user, const QString& cloudKey, const QString& activeBusinessId)
{
    QSet<QString> ids;
    // Empty texts stay out of the set, so an empty entry in a target list can't match a user whose
    // id or phone is missing.
    const auto add = [&ids](const QString& text) {
        if (!text.isEmpty())
            ids.insert(text);
    };
    add(user.id.value_or(QString()));
    add(cloudKey);
    add(activeBusinessId);
    const QString digits = digitsOf(user.phone.value_or(QString()));
    add(digits);
    add(phoneTailOf(digits));
    return ids;
}

// The tests run from cheap to costly and the first match decides. system_config is refused before
// anything else; a type other than that and "all" goes on to the target lists.
bool isMeantFor(const QJsonObject& notification, const QSet<QString>& identifiers, const QString& phoneDigits, Reader reader,
                bool* unreadable)
{
    if (unreadable)
        *unreadable = false;
    const QJsonValue type = notification.value(QLatin1String("target_type"));
    const QString typeText = type.isString() ? type.toString() : QString();
    if (typeText == QLatin1String("system_config"))
        return false;
    if (typeText == QLatin1String("all"))
        return true;
    if (reader == Reader::inboxPull && (type.isUndefined() || type.isNull()))
        return true;

    const QStringList targets = targetListOf(notification.value(QLatin1String("target_users")));
    for (const QString& target : targets)
        if (identifiers.contains(target))
            return true;
    if (!phoneDigits.isEmpty())
        for (const QString& target : targets)
            if (phoneMatches(target, phoneDigits))
                return true;

    const QJsonValue extra = notification.value(QLatin1String("extra_data"));
    if (extra.isUndefined() || extra.isNull())
        return false;
    bool broken = false;
    const QStringList extras = extraTargets(extra, &broken);
    // Reached only when target_users gave no match, so a row already matched there is never
    // reported as unreadable.
    if (broken) {
        if (unreadable)
            *unreadable = true;
        return false;
    }
    for (const QString& target : extras)
        if (identifiers.contains(target) || phoneMatches(target, phoneDigits))
            return true;
    return false;
}

} // namespace tv::notification_recipients
