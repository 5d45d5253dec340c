/*
 * Registers the factory that builds the party page, reading its tab from initialTab; a missing
 * argument gives tab 0.
 */
#include "party_pages.h"

#include "core/utils/start_only.h"
#include "core/widgets/page_registry.h"
#include "party_screen.h"

namespace tv {

TV_START_ONLY void registerPartyPages()
{
    PageRegistry::instance().add(QStringLiteral("PartyScreen"), [](const QVariantMap& args) {
        return new PartyScreen(args.value(QStringLiteral("initialTab")).toInt());
    });
}

} // namespace tv
