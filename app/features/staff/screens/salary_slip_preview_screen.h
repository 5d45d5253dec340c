#pragma once
// A saved salary slip to print or share.
namespace tv {

void registerSalarySlipPreviewPage();

} // namespace tv
