/*
 * Ties one refresh callback to the change signals of four stores, with the receiver as context so
 * that Qt drops the connections when it is destroyed. A reset of the provider scope makes the
 * connections anew and then refreshes.
 */
#include "frame_watch.h"

#include "core/app_context.h"
#include "core/providers/device_permission_notifier.h"
#include "core/providers/provider_scope.h"
#include "core/providers/signed_in_user_notifier.h"
#include "core/theme/theme_notifier.h"
#include "features/business/state/business_notifier.h"

#include <QtCore/QPointer>

namespace tv {

namespace {
void connectStores(QObject* receiver, const std::function<void()>& refresh)
{
    for (Notifier* n : std::initializer_list<Notifier*>{&businessProvider(), &signedInUserProvider(), &devicePermissionProvider(),
                                                        &themeProvider()})
        QObject::connect(n, &Notifier::changed, receiver, refresh);
}
} // namespace

void watchFrameStores(QObject* receiver, std::function<void()> refresh)
{
    connectStores(receiver, refresh);
    ProviderScope& scope = AppContext::current().scope();
    // The accessors are called again here because connections to disposed stores are gone. The
    // refresh comes last, since no change signal may follow the reset.
    QObject::connect(&scope, &ProviderScope::wasReset, receiver, [receiver, refresh] {
        connectStores(receiver, refresh);
        refresh();
    });
}

} // namespace tv
