#include "voucher_providers.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "features/vouchers/data/voucher_repository.h"

namespace tv {

VoucherRepository& voucherRepositoryProvider(ProviderScope& scope)
{
    return scope.context().service<VoucherRepository>();
}

} // namespace tv
