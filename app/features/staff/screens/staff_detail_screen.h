#pragma once
// One member's month: payroll figures, calendar, payments, edit, delete and statement.
namespace tv {

void registerStaffDetailPage();

} // namespace tv
