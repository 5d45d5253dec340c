#pragma once

namespace tv {

// The partnership workspace's page, "/partnership".
void registerPartnershipPages();

} // namespace tv
