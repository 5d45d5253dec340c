#include "expense_mirror_domains.h"

#include "core/services/mirror_domains.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerExpenseMirrorDomains()
{
    MirrorDomains::add({QStringLiteral("expense_accounts_full")});
    MirrorDomains::add({QStringLiteral("expense_entries_full")});
}

} // namespace tv
