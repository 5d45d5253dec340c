/*
 * Converts a user profile between its forms: the device's JSON, the backend's row, and the plain
 * preferences JSON that must not hold a PIN. fromJson() reads the first two through one set of
 * keys, while each way out has its own method because each leaves out different fields. toJson()
 * is built on toPreferencesJson(), so the two cannot drift apart. withoutPin() works on raw JSON
 * and not on a UserProfile, which keeps keys this struct does not know.
 */
#include "user_profile.h"

#include "core/utils/json_row_reader.h"

namespace tv {

namespace {

// Hardened verifiers carry their scheme's prefix; anything else stored as a PIN is the PIN itself.
bool isHardenedVerifier(const QString& pin)
{
    return pin.startsWith(QLatin1String("tv_mh1$"));
}

} // namespace

std::optional<UserProfile> UserProfile::fromJson(const QJsonObject& json, QString* error)
{
    JsonRowReader r(json);
    UserProfile p;
    r.text("id", p.id);
    r.text({"fullName", "full_name"}, p.fullName);
    r.text({"mobileNumber", "mobile_number"}, p.mobileNumber);
    r.text("cnic", p.cnic);
    r.text("address", p.address);
    r.text("email", p.email);
    r.text({"profilePicPath", "profile_pic_url"}, p.profilePicPath);
    r.text("pin", p.pin);
    // A `profiles` row's "is_biometric_enabled" is deliberately not read: biometrics are a
    // choice of this device, so a profile fetched from the backend starts with them off.
    r.flag("isBiometricEnabled", p.isBiometricEnabled);
    r.flag("isRemembered", p.isRemembered);
    r.text({"deviceFingerprint", "device_fingerprint"}, p.deviceFingerprint);
    r.text({"referralCode", "referral_code"}, p.referralCode);
    r.text({"referredBy", "referred_by"}, p.referredBy);
    r.flag({"isBlocked", "is_blocked"}, p.isBlocked);
    // The reader is asked once, after all fields, so a failed read may have filled part of p; that
    // half-read profile is dropped here and never returned.
    if (!r.ok()) {
        if (error)
            *error = QStringLiteral("unexpected kind of value under \"%1\"").arg(r.failedKey());
        return std::nullopt;
    }
    return p;
}

// Starts from the preferences form and adds what that one must not contain. A new sensitive field
// belongs here, next to the PIN and the CNIC.
QJsonObject UserProfile::toJson() const
{
    QJsonObject j = toPreferencesJson();
    j.insert(QStringLiteral("cnic"), cnic);
    j.insert(QStringLiteral("pin"), jsonOrNull(pin));
    return j;
}

// A key added here reaches the plain preferences file, and toJson() as well.
QJsonObject UserProfile::toPreferencesJson() const
{
    return {
        {"id", jsonOrNull(id)},
        {"fullName", fullName},
        {"mobileNumber", mobileNumber},
        {"address", address},
        {"email", email},
        {"profilePicPath", jsonOrNull(profilePicPath)},
        {"isBiometricEnabled", isBiometricEnabled},
        {"isRemembered", isRemembered},
        {"deviceFingerprint", jsonOrNull(deviceFingerprint)},
        {"referralCode", jsonOrNull(referralCode)},
        {"referredBy", jsonOrNull(referredBy)},
        {"isBlocked", isBlocked},
        {"is_blocked", isBlocked},
    };
}

QVariantMap UserProfile::toRow() const
{
    // An absent id or picture becomes an invalid QVariant, standing for null. "is_blocked" is a
    // fixed false and does not follow isBlocked, so this row suits a new account and not an update
    // of an existing one.
    return {{QStringLiteral("id"), id ? QVariant(*id) : QVariant()},
            {QStringLiteral("full_name"), fullName},
            {QStringLiteral("mobile_number"), mobileNumber},
            {QStringLiteral("cnic"), cnic},
            {QStringLiteral("address"), address},
            {QStringLiteral("email"), email},
            {QStringLiteral("profile_pic_url"), profilePicPath ? QVariant(*profilePicPath) : QVariant()},
            {QStringLiteral("is_biometric_enabled"), isBiometricEnabled},
            {QStringLiteral("is_blocked"), false}};
}

// Unset and empty differ: an unset address keeps the current one, while an address set to ""
// replaces it with an empty text. The optional members are tested with if, because value_or()
// would yield a plain string and lose the "absent" state.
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
    // take() removes the key and returns its value, or undefined if there was no such key. A
    // stored null therefore still counts as hadPin, since the JSON has changed and needs writing
    // back, although neither PIN field is set.
    const QJsonValue pin = stored.take(QStringLiteral("pin"));
    out.hadPin = !pin.isUndefined();
    // Only text can be a PIN worth keeping; a number would already have lost its leading zeros.
    if (pin.isString() && !pin.toString().isEmpty()) {
        // At most one of the two is filled: "0042" lands in plainPin with its zeros, a text
        // beginning with the prefix in verifier.
        if (isHardenedVerifier(pin.toString()))
            out.verifier = pin.toString();
        else
            out.plainPin = pin.toString();
    }
    out.json = std::move(stored);
    return out;
}

} // namespace tv
