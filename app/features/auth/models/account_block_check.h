#pragma once

namespace tv {

// What the server says of an account's block when the blocked page asks. "unknown" is all a
// caller hears who has no claim on the account, and what an address without an account gets,
// so the two cannot be told apart.
enum class AccountBlockCheck { free, blocked, unknown };

} // namespace tv
