#pragma once
// Whether the operator has signed in to this run's console: from a successful sign-in on the
// operator sign-in page until "Exit to App" or the end of the run. Held in memory only.
namespace tv::operator_session {

bool signedIn();
void begin();
void end();

} // namespace tv::operator_session
