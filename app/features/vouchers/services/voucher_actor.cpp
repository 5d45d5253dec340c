#include "voucher_actor.h"

#include "core/app_context.h"
#include "core/providers/signed_in_user_notifier.h"
#include "core/services/device_session_service.h"

namespace tv {

QString voucherActor(AppContext& context)
{
    const std::optional<SignedInUser> user = signedInUserProvider(context.scope()).state();
    if (user && !user->fullName.trimmed().isEmpty())
        return user->fullName.trimmed();
    return context.service<DeviceSessionService>().activeDeviceDisplayName();
}

} // namespace tv
