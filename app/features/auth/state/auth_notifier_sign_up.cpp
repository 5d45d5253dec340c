// The sign-up page's operations: the photo it picks and the registration it starts.
#include "auth_notifier.h"
#include "auth_keys.h"

#include "core/services/entity_media_service.h"
#include "features/auth/services/mobile_formatter.h"

#include <QtCore/QPointer>

namespace tv {

namespace {

// Until the account has an id its picture is kept under the national number, else the address.
QString signupPhotoOwner(const UserProfile& pending)
{
    QString digits = pending.mobileNumber.trimmed();
    if (digits.startsWith(MobileFormatter::kCountryPrefix.trimmed()))
        digits = digits.mid(MobileFormatter::kCountryPrefix.trimmed().size()).trimmed();
    return digits.isEmpty() ? pending.email.trimmed() : digits;
}

} // namespace

QCoro::Task<PicturePick> AuthNotifier::pickProfilePicture(bool preferCamera)
{
    co_return co_await pickPictureForUpload(preferCamera);
}

QCoro::Task<AuthNotifier::SignupStep> AuthNotifier::registerOwner(UserProfile pending, std::optional<QByteArray> photo,
                                                                  DiscardConfirm confirm)
{
    QPointer self(this);
    if (photo && !photo->isEmpty()) {
        const QString owner = signupPhotoOwner(pending);
        const QByteArray bytes = *photo;
        pending.profilePicPath = co_await EntityMediaService::instance().uploadCompressedImage(owner, MediaKind::avatar, bytes);
        if (!self)
            co_return SignupStep::refused;
    }
    const bool requested = co_await initiateEmailSignup(pending);
    if (!self)
        co_return SignupStep::refused;
    if (!requested) {
        if (state().errorMessage.value_or(QString()).trimmed().isEmpty())
            setState(state().copyWith({.errorMessage = QStringLiteral("Registration failed.")}));
        co_return SignupStep::refused;
    }
    // The new account starts on an empty PC, but only now that its code is on the way: a refused
    // registration leaves the data of the account used before untouched.
    const bool mayDrop = co_await mayReplaceLocalData(false, confirm);
    if (!self)
        co_return SignupStep::refused;
    if (!mayDrop)
        co_return SignupStep::kept;
    // What the registration itself stored is the new account's and stays.
    QStringList keep{auth_keys::kPendingSignupProfile};
    if (m_signupSealedPassword)
        keep << auth_keys::kAuthPassword << auth_keys::kVaultAuthPassword;
    co_await dropPreviousAccount(keep);
    co_return SignupStep::codeSent;
}

} // namespace tv
