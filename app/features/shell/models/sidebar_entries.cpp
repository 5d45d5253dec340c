/*
 * Holds the desktop sidebar's entries in order as one constant list and decides which of them is
 * lit for the current route. Two small builders fill in the fields that differ between entries
 * that open a route and entries that run an action.
 */
#include "sidebar_entries.h"

namespace tv {

namespace {
// Leaves the action at none; entries are open to everyone unless ownerOnly is passed.
SidebarEntry route(const char* label, const char* target, IconKind icon, bool ownerOnly = false)
{
    return {SidebarItemKind::route, QString::fromUtf8(label), QString::fromLatin1(target), SidebarAction::none, ownerOnly, icon};
}
// Leaves the route empty, so such an entry is told apart by its kind and action.
SidebarEntry action(const char* label, SidebarAction what, IconKind icon, bool ownerOnly, bool danger = false)
{
    return {SidebarItemKind::action, QString::fromUtf8(label), {}, what, ownerOnly, icon, danger};
}
} // namespace

const QList<SidebarEntry>& sidebarEntries()
{
    static const QList<SidebarEntry> entries{
        route("Dashboard", "/dashboard", IconKind::home),
        route("Customers", "/customers", IconKind::person),
        route("Suppliers", "/suppliers", IconKind::car),
        route("Stock Book", "/inventory", IconKind::warehouse),
        route("Barcode Studio", "/barcode-studio", IconKind::qrCode),
        route("Cash Book", "/cash_book", IconKind::cash),
        route("Banks / Accounts", "/party?tab=banks", IconKind::bank),
        route("Expenses", "/expense_book", IconKind::receipt),
        route("POS Billing", "/pos", IconKind::basket),
        route("Cashier Hub", "/cashier-dashboard", IconKind::idCard, true),
        route("Reports", "/reports", IconKind::chart),
        route("Staff & Payroll", "/staff_book", IconKind::people),
        route("Transactions", "/all-transactions", IconKind::swap),
        route("Installments", "/installments", IconKind::calendar),
        route("Reminders", "/reminders", IconKind::bellRinging),
        route("Vouchers", "/vouchers", IconKind::pdf),
        route("Partnership", "/partnership", IconKind::handshake),
        route("FBR Invoicing", "/fbr-settings", IconKind::shield),
        {SidebarItemKind::heading, QStringLiteral("SYSTEM & PREFERENCES")},
        action("Multi-Device Sync", SidebarAction::multiDevice, IconKind::devices, true),
        route("Backup", "/backup", IconKind::cloudUpload, true),
        action("Recycle Bin", SidebarAction::recycleBin, IconKind::deleteSweep, false),
        route("Settings", "/settings", IconKind::settings),
        route("Printer Studio", "/printer-studio", IconKind::printer),
        route("Help & Support", "/help-support", IconKind::help),
        action("Logout", SidebarAction::logout, IconKind::logout, false, true),
    };
    return entries;
}

// Meant for route entries: an empty entryRoute, as headings and actions have, is a prefix of any
// current route and would match.
bool isSidebarRouteHighlighted(const QString& entryRoute, const QString& currentRoute)
{
    // An entry with a query needs the whole route: "/party?tab=banks" is not lit by "/party".
    if (entryRoute.contains(QLatin1Char('?')))
        return currentRoute == entryRoute;
    if (currentRoute == entryRoute)
        return true;
    // The dashboard is lit by its exact route alone, and a current route with a query lights no
    // entry by prefix.
    if (entryRoute == QLatin1String("/dashboard") || currentRoute.contains(QLatin1Char('?')))
        return false;
    // Compares plain text, not path segments: "/pos-settings" lights "/pos". A new route that
    // begins with another entry's route would light that entry too.
    return currentRoute.startsWith(entryRoute);
}

} // namespace tv
