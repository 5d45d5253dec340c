#pragma once
// Staff, Attendance & Payroll: the team with its marks and payroll, the month's grid and the payments' history.
namespace tv {

void registerStaffBookPage();

} // namespace tv
