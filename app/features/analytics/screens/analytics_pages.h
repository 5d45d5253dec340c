#pragma once

namespace tv {

void registerAnalyticsPages();

} // namespace tv
