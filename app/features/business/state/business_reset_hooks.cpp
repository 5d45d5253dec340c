/*
 * Registers the business list with the app-wide reset; when the reset calls back, the store gets
 * an empty BusinessState.
 */
#include "business_reset_hooks.h"

#include "business_notifier.h"
#include "core/services/app_reset_service.h"

#include <QtCore/QPointer>

namespace tv {

void joinAppReset(BusinessNotifier& store)
{
    // The callback outlives this call, so it holds a guarded pointer that reads null once the
    // store is destroyed.
    QPointer self(&store);
    AppResetService::instance().registerStore({.name = QStringLiteral("businesses"),
                                               .resetState = [self] { if (self) self->setState(BusinessState{}); },
                                               .scope = AppResetService::Scope::account},
                                              &store);
}

} // namespace tv
