#include "pos_pages.h"

#include "pos_billing_screen.h"

#include "core/widgets/page_registry.h"

namespace tv {

void registerPosPages()
{
    PageRegistry::instance().add(QStringLiteral("POSBillingScreen"), [](const QVariantMap&) { return new POSBillingScreen; });
}

} // namespace tv
