#include "expense_mirror_domains.h"

#include "core/services/mirror_domains.h"

namespace tv {

void registerExpenseMirrorDomains()
{
    MirrorDomains::add({QStringLiteral("expense_accounts_full")});
    MirrorDomains::add({QStringLiteral("expense_entries_full")});
}

} // namespace tv
