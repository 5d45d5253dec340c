#pragma once

namespace tv {

void registerReportPages();

} // namespace tv
