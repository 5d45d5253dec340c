#pragma once
// The desktop ledgers open an entry in the desktop entry-detail dialog and read its answer the
// way the ledger pane does: "edit", true after a change, false when closed, nothing when dismissed.
#include "features/parties/widgets/party_desk_view.h"

namespace tv {

decltype(PartyDeskHooks::openEntry) deskEntryDetailOpener();

} // namespace tv
