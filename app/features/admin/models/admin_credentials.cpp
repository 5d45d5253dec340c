/*
 * Reads and writes the operator's sign-in record, which holds a password hash and not the
 * password. Reading starts from the built-in initial record and replaces the fields the JSON
 * fills, turning an older plain password into a hash on the way.
 */
#include "admin_credentials.h"

#include "core/config/build_settings.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/utils/clock.h"

namespace tv {

namespace {
const QString kDefaultOperatorName = QStringLiteral("Super Admin");

QString credentialsText(const QJsonObject& json, const char* key)
{
    // A missing key or a value that is not a string comes back empty, which the callers treat as
    // not given.
    return json.value(QLatin1String(key)).toString();
}
} // namespace

AdminCredentials AdminCredentials::initial()
{
    return AdminCredentials{kDefaultOperatorName, operatorEmail(), operatorInitialPasswordHash(), Clock::instance().now()};
}

bool AdminCredentials::holdsPlainPassword(const QJsonObject& json)
{
    // True only when the plain password is what fromJson would use: once a hash is present, a
    // leftover password no longer counts.
    return credentialsText(json, "passwordHash").isEmpty() && !credentialsText(json, "password").isEmpty();
}

AdminCredentials AdminCredentials::fromJson(const QJsonObject& json)
{
    // With neither hash nor password in the JSON, the initial hash set here stays.
    AdminCredentials c = initial();
    const QString name = credentialsText(json, "name");
    if (!name.isEmpty())
        c.name = name;
    const QString email = credentialsText(json, "email");
    if (!email.isEmpty())
        c.email = email;

    const QString hash = credentialsText(json, "passwordHash");
    const QString legacy = credentialsText(json, "password");
    if (!hash.isEmpty()) {
        // Kept as found: a value without the hash form then matches no password at all.
        c.passwordHash = hash;
    } else if (!legacy.isEmpty()) {
        // The initial password keeps the initial hash, so its first sign-in still asks for a new one.
        const QString initialHash = operatorInitialPasswordHash();
        c.passwordHash = QuarnMtdShield::verifyHardenedOnly(legacy, initialHash) ? initialHash
                                                                                 : QuarnMtdShield::hashPinMemoryHard(legacy);
    }

    const QDateTime updated = QDateTime::fromString(credentialsText(json, "lastUpdated"), Qt::ISODateWithMs);
    // An unreadable date leaves the time of reading, set by initial().
    if (updated.isValid())
        c.lastUpdated = updated;
    return c;
}

QJsonObject AdminCredentials::toJson() const
{
    // No password key is written, so a record read from a plain password goes out with its hash
    // instead.
    return {{"name", name},
            {"email", email},
            {"passwordHash", passwordHash},
            {"lastUpdated", lastUpdated.toString(Qt::ISODateWithMs)}};
}

} // namespace tv
