#pragma once
// What a scanned or typed code does at the billing counter: a product goes into the basket (within
// the stock the shop allows), a receipt slip or bill number opens the slip's actions, anything
// else is reported as not found with the offer to add it as a new item.
#include <QtCore/QString>

#include <functional>

class QWidget;

namespace tv {

// What the counter lends the scan handling.
struct CounterScanHooks {
    // The counter screen: messages and sheets open over it; nothing happens once it is gone.
    QWidget* screen = nullptr;
    // Empties the search field and the product filter.
    std::function<void()> clearSearch;
    // Gives the search field the focus for the next scan.
    std::function<void()> focusSearch;
    // Opens the quick add sheet with the code in its barcode field.
    std::function<void(const QString& barcode)> openAddItem;
};

// Handles one scan ("5*89600123" bills five).
void handleCounterScan(const QString& payload, const CounterScanHooks& hooks);
// Enter in the search field: a code that names nothing and looks like no code stays as the
// product filter (false); anything else is handled as a scan (true).
bool submitCounterSearch(const QString& text, const CounterScanHooks& hooks);
// The continuous camera and USB scanner sheet, each code handled as a scan.
void showCounterScannerSheet(const CounterScanHooks& hooks);

} // namespace tv
