/*
 * Maps a page's class name to the sidebar route it belongs to and to its header title.
 * pageFrameFor first handles the pages that depend on their arguments, then looks the rest up in a
 * constant table; a page in neither has no frame. readablePageTitle works without the table and
 * derives a title from the spelling of the name alone.
 */
#include "page_frames.h"

#include <QtCore/QHash>

namespace tv {

namespace {

// A table row of plain literals; pageFrameFor turns them into the strings of a PageFrame.
struct FrameRow {
    const char* route;
    const char* title; // nullptr: the greeting
};

// Keyed by the exact page name. Detail and entry pages repeat the route of their list page, so the
// same sidebar entry stays lit while the user goes deeper: AddCustomerScreen and
// CustomerDetailScreen both carry "/customers". A route with a query, such as "/party?tab=banks",
// must match the sidebar's entry to the letter, because isSidebarRouteHighlighted compares those
// whole.
const QHash<QString, FrameRow>& frameRows()
{
    static const QHash<QString, FrameRow> rows{
        {"DashboardScreen", {"/dashboard", nullptr}},
        {"CustomerListScreen", {"/customers", "Customers"}},
        {"AddCustomerScreen", {"/customers", "Add Customer"}},
        {"CustomerDetailScreen", {"/customers", "Customer Ledger"}},
        {"SupplierListScreen", {"/suppliers", "Suppliers"}},
        {"SupplierDetailScreen", {"/suppliers", "Suppliers Ledger"}},
        {"InventoryScreen", {"/inventory", "Stock Book"}},
        {"AddInventoryScreen", {"/inventory", "Add Item"}},
        {"QuickStockEntryScreen", {"/inventory", "Quick Stock Entry"}},
        {"CashBookScreen", {"/cash_book", "Cash Book"}},
        {"CashEntryDetailScreen", {"/cash_book", "Cash Entry Details"}},
        {"AddBankScreen", {"/party?tab=banks", "Add Bank Account"}},
        {"BankDetailScreen", {"/party?tab=banks", "Bank Account Details"}},
        {"ExpenseBookScreen", {"/expense_book", "Expenses"}},
        {"POSBillingScreen", {"/pos", "Point of Sale (POS Terminal)"}},
        {"CartCheckoutScreen", {"/pos", "Checkout"}},
        {"POSPaymentScreen", {"/pos", "Payment"}},
        {"PosSettingsScreen", {"/pos-settings", "POS Settings"}},
        {"BillBookScreen", {"/bill_book", "Bill Book"}},
        {"CreateNewBillScreen", {"/bill_book", "New Sale Bill"}},
        {"BillPreviewScreen", {"/bill_book", "Bill Preview"}},
        {"BarcodeStudioScreen", {"/barcode-studio", "Barcode Studio"}},
        {"CashierDashboardScreen", {"/cashier-dashboard", "Cashier Management & Audit Hub"}},
        {"ReportsScreen", {"/reports", "Reports"}},
        {"TaxReportScreen", {"/reports", "Tax Report"}},
        {"ProfitLossScreen", {"/reports", "Profit & Loss"}},
        {"AnalyticsScreen", {"/analytics", "Analytics"}},
        {"StaffBookScreen", {"/staff_book", "Staff, Attendance & Payroll"}},
        {"StaffDetailScreen", {"/staff_book", "Staff Profile & Payroll History"}},
        {"SalarySlipGeneratorScreen", {"/staff_book", "Generate Salary Slip"}},
        {"SalarySlipPreviewScreen", {"/staff_book", "Salary Slip"}},
        {"AllTransactionsScreen", {"/all-transactions", "Transactions"}},
        {"AddTransactionScreen", {"/all-transactions", "New Entry"}},
        {"TransactionDetailScreen", {"/all-transactions", "Transaction Details"}},
        {"InstallmentsScreen", {"/installments", "Installments"}},
        {"RemindersScreen", {"/reminders", "Reminders"}},
        {"VoucherListScreen", {"/vouchers", "Vouchers"}},
        {"VoucherEntryScreen", {"/vouchers", "Voucher Entry"}},
        {"VoucherDetailScreen", {"/vouchers", "Voucher Details"}},
        {"VoucherReportsScreen", {"/vouchers", "Accounting Reports"}},
        {"PartnershipMainScreen", {"/partnership", "Business Partnership"}},
        {"FbrSettingsScreen", {"/fbr-settings", "FBR Invoicing"}},
        {"BackupScreen", {"/backup", "Backup"}},
        {"SettingsScreen", {"/settings", "Settings & Preferences"}},
        {"PrinterStudioScreen", {"/printer-studio", "Printer Studio"}},
        {"HelpSupportScreen", {"/help-support", "Help & Customer Support"}},
        {"AboutUsScreen", {"/about-us", "About Us"}},
        {"MoneyScreen", {"/money", "Wallet"}},
        {"MoreScreen", {"/more", "More"}},
        {"NotificationCenterScreen", {"/notifications", "Notifications"}},
    };
    return rows;
}

} // namespace

std::optional<PageFrame> pageFrameFor(const QString& page, const QVariantMap& args)
{
    // Pages whose route or title follows their arguments.
    if (page == QLatin1String("PartyScreen")) {
        // A missing or non-numeric argument converts to 0, so the page opens as the party ledger
        // unless the tab is exactly 2.
        const bool banks = args.value(QStringLiteral("initialTab")).toInt() == 2;
        return banks ? PageFrame{QStringLiteral("/party?tab=banks"), QStringLiteral("Bank Accounts & Wallets")}
                     : PageFrame{QStringLiteral("/party"), QStringLiteral("Party Ledger")};
    }
    if (page == QLatin1String("AddExpenseEntryScreen")) {
        // Without the argument this is false, and the page is titled as an expense.
        const bool cashIn = args.value(QStringLiteral("isCashIn")).toBool();
        return PageFrame{QStringLiteral("/expense_book"), cashIn ? QStringLiteral("Record Cash In") : QStringLiteral("Record Expense")};
    }
    if (page == QLatin1String("AddStaffScreen")) {
        // The mere presence of the key decides, whatever its value: a "staff" key holding a null
        // value still reads as editing.
        const bool editing = args.contains(QStringLiteral("staff"));
        return PageFrame{QStringLiteral("/staff_book"), editing ? QStringLiteral("Edit Staff Member") : QStringLiteral("Add Staff")};
    }
    // Both calls return the same static table, so the iterator can be compared with its end.
    const auto it = frameRows().find(page);
    if (it == frameRows().end())
        return std::nullopt;
    // The title starts out empty and stays so for a row without one, as on the dashboard; an empty
    // title is an answer here, unlike the missing frame returned above.
    PageFrame frame{QString::fromLatin1(it->route), {}};
    if (it->title)
        frame.title = QString::fromUtf8(it->title);
    return frame;
}

QString readablePageTitle(const QString& page)
{
    QString name = page;
    // The suffix is matched with its capital and is six letters long; a name without it is kept
    // whole.
    if (name.endsWith(QLatin1String("Screen")))
        name.chop(6);
    QString out;
    for (int i = 0; i < name.size(); ++i) {
        // Traced on "POSBilling": O and S follow a capital and have no small letter after them, so
        // they stay in the run; B follows a capital but precedes a small "i", so it starts a word
        // and gives "POS Billing". In "AboutUs" the U follows a small letter, which is enough. A
        // capital after a digit gets no space, as a digit is neither small nor capital.
        const QChar c = name.at(i);
        // A capital starts a word unless it continues a run of capitals ("POS", "FBR").
        const bool startsWord = i > 0 && c.isUpper()
                                && (name.at(i - 1).isLower() || (i + 1 < name.size() && name.at(i + 1).isLower() && name.at(i - 1).isUpper()));
        if (startsWord)
            out += QLatin1Char(' ');
        out += c;
    }
    return out.trimmed();
}

} // namespace tv
