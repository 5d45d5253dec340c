#include "party_pages.h"

#include "core/widgets/page_registry.h"
#include "party_screen.h"

namespace tv {

void registerPartyPages()
{
    PageRegistry::instance().add(QStringLiteral("PartyScreen"), [](const QVariantMap& args) {
        return new PartyScreen(args.value(QStringLiteral("initialTab")).toInt());
    });
}

} // namespace tv
