#include "partnership_repository.h"

namespace tv {

// Built by its own step: see the repository's header for what this file holds.

} // namespace tv
