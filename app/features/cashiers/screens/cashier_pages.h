#pragma once
namespace tv {

// The cashier hub's page, and the launchers through which the counter's screens and the devices
// sheet open the cashier editor and the sales report sheet.
void registerCashierPages();

} // namespace tv
