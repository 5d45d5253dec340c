#pragma once
// Works out, saves and opens a member's salary slip of a month.
namespace tv {

void registerSalarySlipGeneratorPage();

} // namespace tv
