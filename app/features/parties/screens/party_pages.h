#pragma once

namespace tv {

// "PartyScreen", the page of "/party".
void registerPartyPages();

} // namespace tv
