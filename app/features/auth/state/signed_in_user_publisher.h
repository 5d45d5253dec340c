#pragma once
// Keeps core's signed-in user in step with the sign-in state, for the features that read it.

namespace tv {

class AuthNotifier;

// From now on every change of the notifier's current user is published.
void publishSignedInUser(AuthNotifier& auth);

} // namespace tv
