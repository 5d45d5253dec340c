#pragma once
// The signed-in user, as this device keeps it (camelCase JSON) and as the backend's `profiles`
// table answers it (snake_case columns).
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

// Every member has an initializer, so designated initializers that name only a few stay
// warning-free; the same goes for the Changes structs.
struct UserProfile {
    std::optional<QString> id{}; // the backend user id
    QString fullName{};
    QString mobileNumber{};
    QString cnic{};
    QString address{};
    QString email{};
    std::optional<QString> profilePicPath{};
    // The PIN verifier: a hardened hash, or in older profiles the plain PIN. Never written to
    // the preferences, which are a plain file.
    std::optional<QString> pin{};
    bool isBiometricEnabled = false;
    bool isRemembered = false; // carried along, never changed here
    std::optional<QString> deviceFingerprint{};
    std::optional<QString> referralCode{};
    std::optional<QString> referredBy{};
    bool isBlocked = false;

    // Reads camelCase keys, or the snake_case columns of a `profiles` row; per field the first
    // key holding a non-null value wins. A value of the wrong kind fails the whole read: no
    // profile, and the offending key in *error.
    static std::optional<UserProfile> fromJson(const QJsonObject& json, QString* error = nullptr);
    // Every key is present, absent values as null; "is_blocked" repeats "isBlocked" for readers
    // of the row style. For the secure store and the backend.
    QJsonObject toJson() const;
    // toJson() without the PIN verifier and the CNIC: the only form that goes to the
    // preferences, which are a plain file.
    QJsonObject toPreferencesJson() const;
    // The backend's `profiles` row (snake_case columns) of a new account, "is_blocked" false: the
    // PIN verifier and the device's own fields stay out of it.
    QVariantMap toRow() const;

    // What copyWith() may change; an unset member keeps the current value, so none of these
    // fields can be cleared through it. The mobile number, remember-me flag, device fingerprint
    // and referral codes always carry over.
    struct Changes {
        std::optional<QString> id{};
        std::optional<QString> fullName{};
        std::optional<QString> cnic{};
        std::optional<QString> address{};
        std::optional<QString> email{};
        std::optional<QString> profilePicPath{};
        std::optional<QString> pin{};
        std::optional<bool> isBiometricEnabled{};
        std::optional<bool> isBlocked{};
    };
    UserProfile copyWith(const Changes& changes) const;

    // A profile JSON read back from the preferences, with any PIN taken out of it. Older builds
    // wrote the whole profile there, PIN included.
    struct PreferencesCleanup {
        QJsonObject json;                // to write back: the same keys, less "pin"
        bool hadPin = false;             // json differs from what was stored
        std::optional<QString> plainPin{}; // a legacy plain PIN: hash it into the secure store
        std::optional<QString> verifier{}; // a hardened verifier: belongs in the secure store
    };
    // Works on the stored keys as they are (camelCase or a `profiles` row), since other readers
    // look up "mobile_number" and the like in that same JSON.
    static PreferencesCleanup withoutPin(QJsonObject stored);

    bool operator==(const UserProfile&) const = default;
};

} // namespace tv
