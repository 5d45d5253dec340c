#pragma once
// Who is signed in on this device, for every feature to read. The sign-in keeps it current; the
// readers need not know the feature that signs users in.
#include "notifier.h"

#include <QtCore/QString>

#include <optional>

namespace tv {

class ProviderScope;

struct SignedInUser {
    QString id{}; // the backend user id; empty until the backend knows the user
    QString fullName{};
    QString mobileNumber{};
    QString email{};
    std::optional<QString> profilePicPath{};

    bool operator==(const SignedInUser&) const = default;
};

// Nothing while signed out.
class SignedInUserNotifier : public StateNotifier<std::optional<SignedInUser>> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;

    // Announces changed() only when the user or one of their details differs.
    void publish(std::optional<SignedInUser> user);
};

SignedInUserNotifier& signedInUserProvider(ProviderScope& scope);
SignedInUserNotifier& signedInUserProvider();

} // namespace tv
