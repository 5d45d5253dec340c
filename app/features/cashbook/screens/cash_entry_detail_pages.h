#pragma once

namespace tv {

// The cash entry detail page of "/cash-entry-detail".
void registerCashEntryDetailPages();

} // namespace tv
