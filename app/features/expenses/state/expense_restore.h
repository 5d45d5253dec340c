#pragma once
// The expense records come back from the recycle bin as every synced record does.
#include "core/providers/record_restore.h"

namespace tv {
namespace expense_restore = record_restore;
} // namespace tv
