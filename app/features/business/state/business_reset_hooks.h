#pragma once
// How the business store takes part in AppResetService.
namespace tv {

class BusinessNotifier;

// The owner's business list belongs to the account: a sign-out empties it, a switch between
// the owner's businesses keeps it.
void joinAppReset(BusinessNotifier& store);

} // namespace tv
