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
// The server's ticket for asking about the block it refused this device for; kept across
// sign-outs, as the blocked page is what a signed-out device shows.
inline const QString kAccountBlockTicket = QStringLiteral("account_block_ticket");
inline const QString kPendingSignupProfile = QStringLiteral("pending_signup_profile");
// The account password and its sealed copy in the credential vault.
inline const QString kAuthPassword = QStringLiteral("auth_password");
inline const QString kVaultAuthPassword = QStringLiteral("quarn_vault_creds_v1:auth_password");

// A linked counter's role, in the secure store and as the preferences' cached copies; an owner's
// sign-in takes them all away.
inline const QString kIsSubDevice = QStringLiteral("is_sub_device");
inline const QString kSubDeviceRole = QStringLiteral("sub_device_role");
inline const QString kSubDevicePermLevel = QStringLiteral("sub_device_perm_level");
inline const QString kSubDeviceLabel = QStringLiteral("sub_device_label");
inline const QString kSubDeviceCashierSlot = QStringLiteral("sub_device_cashier_slot");
inline const QString kCachedIsSubDevice = QStringLiteral("cached_is_sub_device");
inline const QString kCachedDeviceRole = QStringLiteral("cached_device_role");
inline const QString kCachedDevicePerm = QStringLiteral("cached_device_perm");
inline const QString kCachedDeviceLabel = QStringLiteral("cached_device_label");

// The attempt limiter's scope of one mobile number's sign-in codes.
inline const QString kMobileLoginScopePrefix = QStringLiteral("mobile_login:");

} // namespace tv::auth_keys
