#include "user_profile.h"

#include <initializer_list>

namespace tv {

namespace {

// Reads field by field and remembers the first key whose value has the wrong kind.
class FieldReader {
public:
    explicit FieldReader(const QJsonObject& json) : m_json(json) {}

    std::optional<QString> text(std::initializer_list<const char*> keys)
    {
        const QJsonValue v = first(keys, QJsonValue::String);
        return v.isString() ? std::optional(v.toString()) : std::nullopt;
    }
    bool flag(std::initializer_list<const char*> keys) { return first(keys, QJsonValue::Bool).toBool(); }

    const QString& badKey() const { return m_badKey; }

private:
    QJsonValue first(std::initializer_list<const char*> keys, QJsonValue::Type kind)
    {
        for (const char* key : keys) {
            const QJsonValue v = m_json.value(QLatin1String(key));
            if (v.isUndefined() || v.isNull())
                continue;
            if (v.type() == kind)
                return v;
            if (m_badKey.isEmpty())
                m_badKey = QLatin1String(key);
            return {};
        }
        return {};
    }

    const QJsonObject& m_json;
    QString m_badKey;
};

QJsonValue orNull(const std::optional<QString>& v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// Hardened verifiers carry their scheme's prefix; anything else stored as a PIN is the PIN itself.
bool isHardenedVerifier(const QString& pin)
{
    return pin.startsWith(QLatin1String("tv_mh1$"));
}

} // namespace

std::optional<UserProfile> UserProfile::fromJson(const QJsonObject& json, QString* error)
{
    FieldReader r(json);
    UserProfile p;
    p.id = r.text({"id"});
    p.fullName = r.text({"fullName", "full_name"}).value_or(QString());
    p.mobileNumber = r.text({"mobileNumber", "mobile_number"}).value_or(QString());
    p.cnic = r.text({"cnic"}).value_or(QString());
    p.address = r.text({"address"}).value_or(QString());
    p.email = r.text({"email"}).value_or(QString());
    p.profilePicPath = r.text({"profilePicPath", "profile_pic_url"});
    p.pin = r.text({"pin"});
    // A `profiles` row's "is_biometric_enabled" is deliberately not read: biometrics are a
    // choice of this device, so a profile fetched from the backend starts with them off.
    p.isBiometricEnabled = r.flag({"isBiometricEnabled"});
    p.isRemembered = r.flag({"isRemembered"});
    p.deviceFingerprint = r.text({"deviceFingerprint", "device_fingerprint"});
    p.referralCode = r.text({"referralCode", "referral_code"});
    p.referredBy = r.text({"referredBy", "referred_by"});
    p.isBlocked = r.flag({"isBlocked", "is_blocked"});
    if (!r.badKey().isEmpty()) {
        if (error)
            *error = QStringLiteral("unexpected kind of value under \"%1\"").arg(r.badKey());
        return std::nullopt;
    }
    return p;
}

QJsonObject UserProfile::toJson() const
{
    QJsonObject j = toPreferencesJson();
    j.insert(QStringLiteral("cnic"), cnic);
    j.insert(QStringLiteral("pin"), orNull(pin));
    return j;
}

QJsonObject UserProfile::toPreferencesJson() const
{
    return {
        {"id", orNull(id)},
        {"fullName", fullName},
        {"mobileNumber", mobileNumber},
        {"address", address},
        {"email", email},
        {"profilePicPath", orNull(profilePicPath)},
        {"isBiometricEnabled", isBiometricEnabled},
        {"isRemembered", isRemembered},
        {"deviceFingerprint", orNull(deviceFingerprint)},
        {"referralCode", orNull(referralCode)},
        {"referredBy", orNull(referredBy)},
        {"isBlocked", isBlocked},
        {"is_blocked", isBlocked},
    };
}

UserProfile UserProfile::copyWith(const Changes& c) const
{
    UserProfile p = *this;
    if (c.id)
        p.id = c.id;
    p.fullName = c.fullName.value_or(fullName);
    p.cnic = c.cnic.value_or(cnic);
    p.address = c.address.value_or(address);
    p.email = c.email.value_or(email);
    if (c.profilePicPath)
        p.profilePicPath = c.profilePicPath;
    if (c.pin)
        p.pin = c.pin;
    p.isBiometricEnabled = c.isBiometricEnabled.value_or(isBiometricEnabled);
    p.isBlocked = c.isBlocked.value_or(isBlocked);
    return p;
}

UserProfile::PreferencesCleanup UserProfile::withoutPin(QJsonObject stored)
{
    PreferencesCleanup out;
    const QJsonValue pin = stored.take(QStringLiteral("pin"));
    out.hadPin = !pin.isUndefined();
    // Only text can be a PIN worth keeping; a number would already have lost its leading zeros.
    if (pin.isString() && !pin.toString().isEmpty()) {
        if (isHardenedVerifier(pin.toString()))
            out.verifier = pin.toString();
        else
            out.plainPin = pin.toString();
    }
    out.json = std::move(stored);
    return out;
}

} // namespace tv
