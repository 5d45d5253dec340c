#pragma once
// The secure-store keys and stored flag texts of the signed-in account, in one place so the two
// halves of the sign-in store and the sign-out list cannot drift apart.
#include <QtCore/QString>

namespace tv::auth_keys {

inline const QString kTrue = QStringLiteral("true");
inline const QString kFalse = QStringLiteral("false");

inline const QString kUserSession = QStringLiteral("user_session");
inline const QString kUserProfile = QStringLiteral("user_profile");
inline const QString kUserId = QStringLiteral("user_id");
inline const QString kUserPhone = QStringLiteral("user_phone");
inline const QString kAuthEmail = QStringLiteral("auth_email");
inline const QString kRememberSession = QStringLiteral("remember_session");
inline const QString kPinEnabled = QStringLiteral("pin_enabled");
inline const QString kUserPin = QStringLiteral("user_pin");
inline const QString kUserPinHash = QStringLiteral("user_pin_hash");
inline const QString kDeviceVerified = QStringLiteral("device_verified");
inline const QString kBiometricEnabled = QStringLiteral("biometric_enabled");
inline const QString kAccountBlocked = QStringLiteral("is_account_blocked");
inline const QString kPendingSignupProfile = QStringLiteral("pending_signup_profile");

} // namespace tv::auth_keys
