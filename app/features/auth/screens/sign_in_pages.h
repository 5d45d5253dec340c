#pragma once

namespace tv {

// Adds the sign-in page ("LoginScreen") and the owner's registration ("SignupScreen") to the page
// registry.
void registerSignInPages();

} // namespace tv
