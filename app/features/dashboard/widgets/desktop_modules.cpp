/*
 * Holds the two fixed lists of module tiles and decides what a tile does when it is opened. Each
 * entry is made by pageTile() or toolTile(), which fill either the route or the sheet and leave
 * the other empty. ready() and open() both branch on whether the sheet is set, then hand the work
 * to the home's route and sheet functions. The lists are built anew on each call, so a caller owns
 * its copy and no state is shared between them.
 */
#include "desktop_modules.h"

#include "home_actions.h"

namespace tv {
namespace {

// A module that is in both lists has the same colour in each, though its words or icon may differ.
// Some colours serve several modules, so a colour does not identify one.
const QColor kTileIndigo(0x4F, 0x46, 0xE5);
const QColor kTileGreen(0x10, 0xB9, 0x81);
const QColor kTileBlue(0x25, 0x63, 0xEB);
const QColor kTileRed(0xEF, 0x44, 0x44);
const QColor kTileAmber(0xF5, 0x9E, 0x0B);
const QColor kTileViolet(0x8B, 0x5C, 0xF6);
const QColor kTileTeal(0x14, 0xB8, 0xA6);
const QColor kTileOrange(0xF9, 0x73, 0x16);
const QColor kTilePink(0xEC, 0x48, 0x99);
const QColor kTileCyan(0x06, 0xB6, 0xD4);
const QColor kTileSlate(0x64, 0x74, 0x8B);
const QColor kTileLime(0x65, 0xA3, 0x0D);

// The values go in by position, so they must follow the field order of DesktopModule. The empty
// sheet is what makes ready() and open() use the route.
DesktopModule pageTile(const char* title, const char* sub, IconKind icon, const QColor& color, const char* route)
{
    // Title and line stay as the English keys here; the tile translates them when it is built.
    return {QString::fromUtf8(title), QString::fromUtf8(sub), icon, color, QString::fromUtf8(route), std::nullopt};
}

// The set sheet wins over the route in ready() and open(), so the route is left empty.
DesktopModule toolTile(const char* title, const char* sub, IconKind icon, const QColor& color, HomeSheet sheet)
{
    return {QString::fromUtf8(title), QString::fromUtf8(sub), icon, color, QString(), sheet};
}

} // namespace

// The sheet is read only after the test that it is set. An entry with neither value would ask
// about an empty route.
bool DesktopModule::ready() const
{
    return sheet ? homeSheetReady(*sheet) : homeRouteReady(route);
}

// "Banks" has no sheet, so its whole route "/party?tab=banks" is pushed, query included, and the
// context is not used. "Calculator" has one, so its sheet opens with the context. Nothing here
// asks ready(), so a tile marked "Soon" goes the same way.
void DesktopModule::open(QWidget* context) const
{
    if (sheet)
        openHomeSheet(*sheet, context);
    else
        pushHomeRoute(route);
}

// All of these modules are in desktopAllModules() too, often under another title: the route
// "/customers" is "Party" here and "Parties" there. A changed route or sheet therefore has to be
// changed in both lists.
QList<DesktopModule> desktopDashboardModules()
{
    return {
        pageTile("Party", "Customers", IconKind::people, kTileIndigo, "/customers"),
        pageTile("Cash", "Cash Book", IconKind::wallet, kTileGreen, "/cash_book"),
        pageTile("Banks", "Bank Accounts", IconKind::bank, kTileBlue, "/party?tab=banks"),
        pageTile("Expenses", "Expense Book", IconKind::receiptLong, kTileRed, "/expense_book"),
        pageTile("Stock", "Inventory", IconKind::inventory, kTileAmber, "/inventory"),
        pageTile("Reports", "Statements", IconKind::barChart, kTileViolet, "/reports"),
        pageTile("POS", "Sales Point", IconKind::pointOfSale, kTileTeal, "/pos"),
        pageTile("Suppliers", "Distributor", IconKind::localShipping, kTileOrange, "/suppliers"),
        toolTile("Calculator", "Smart Calc", IconKind::calculator, kTilePink, HomeSheet::calculator),
        toolTile("Business Card", "Digital Card", IconKind::badge, kTileCyan, HomeSheet::businessCard),
        pageTile("Installments", "EMI Plans", IconKind::calendar, kTileLime, "/installments"),
        pageTile("Vouchers", "Journal & Debit", IconKind::receipt, kTileIndigo, "/vouchers"),
        pageTile("Partnership", "Capital & Share", IconKind::handshake, kTileViolet, "/partnership"),
        toolTile("Cash Counter", "Currency Notes", IconKind::payments, kTileGreen, HomeSheet::cashCounter),
        pageTile("Backup", "Drive & Local", IconKind::cloudSync, kTileBlue, "/backup"),
    };
}

// Adds seven entries to those of the card: invoicing, staff, device sync, transactions, the
// recycle bin, settings and help.
QList<DesktopModule> desktopAllModules()
{
    return {
        toolTile("Calculator", "Smart Calculations", IconKind::calculator, kTilePink, HomeSheet::calculator),
        toolTile("Business Card", "Digital Share Card", IconKind::badge, kTileCyan, HomeSheet::businessCard),
        pageTile("Installments", "EMI & Monthly Plans", IconKind::calendar, kTileLime, "/installments"),
        pageTile("Vouchers", "Journal & Debit/Credit", IconKind::receiptLong, kTileIndigo, "/vouchers"),
        pageTile("Partnership", "Partners & Capital", IconKind::handshake, kTileViolet, "/partnership"),
        pageTile("FBR Invoicing", "Digital Tax Invoices", IconKind::bank, kTileTeal, "/fbr-settings"),
        toolTile("Cash Counter", "Currency Note Counter", IconKind::pointOfSale, kTileGreen, HomeSheet::cashCounter),
        pageTile("Parties", "Customers & Ledgers", IconKind::people, kTileIndigo, "/customers"),
        pageTile("Suppliers", "Vendor & Purchases", IconKind::localShipping, kTileOrange, "/suppliers"),
        pageTile("Cash Book", "In, Out & Wallet", IconKind::wallet, kTileGreen, "/cash_book"),
        pageTile("Bank Accounts", "Banks & Wallets", IconKind::bank, kTileBlue, "/party?tab=banks"),
        pageTile("Expenses", "Daily Expense Book", IconKind::receipt, kTileRed, "/expense_book"),
        pageTile("Staff & Payroll", "Attendance & Salary", IconKind::badge, kTileAmber, "/staff_book"),
        toolTile("Multi-Device Sync", "POS Pairing & PINs", IconKind::devices, kTileCyan, HomeSheet::multiDevice),
        pageTile("Stock Book", "Inventory & Alerts", IconKind::inventory, kTileAmber, "/inventory"),
        pageTile("POS Billing", "Quick Checkout", IconKind::cartCheckout, kTileTeal, "/pos"),
        pageTile("Reports", "Ledgers & Statement", IconKind::barChart, kTileViolet, "/reports"),
        pageTile("Transactions", "All Entries History", IconKind::history, kTileSlate, "/all-transactions"),
        toolTile("Recycle Bin", "Restore Entries", IconKind::deleteSweep, kTileRed, HomeSheet::recycleBin),
        pageTile("Cloud Backup", "Google Drive & Local", IconKind::cloudSync, kTileBlue, "/backup"),
        pageTile("Settings", "Business Profile", IconKind::settings, kTileSlate, "/settings"),
        pageTile("Help & Support", "Tutorials & Contact", IconKind::help, kTilePink, "/help-support"),
    };
}

} // namespace tv
