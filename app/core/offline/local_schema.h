#pragma once
// What the local database file holds and in which order it is built, upgraded and repaired.
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {
class SqliteConnection;
}

namespace tv::local_schema {

constexpr int kVersion = 4;

QByteArray createTable(const QString& table);
QByteArray createIndex(const QString& index);
// The two short forms the open step creates when those tables are missing; later column
// additions bring them to the full layout.
QByteArray reducedInvoices();
QByteArray reducedInvoiceItems();

// The creation step, in order.
inline const QStringList creationTables{
    "_sync_queue", "businesses", "customers", "suppliers", "transactions", "cash_entries", "expense_accounts",
    "expense_entries", "expenses", "products", "stock_movements", "staff_accounts", "staff_attendance", "invoices",
    "invoice_items", "installments", "installment_payments", "reminders", "bank_accounts", "loyalty_points",
    "custom_categories", "vouchers", "voucher_items", "voucher_entries", "voucher_audit_logs", "fbr_settings",
    "fbr_audit_logs"};
inline const QStringList creationIndexes{
    "idx_fbr_settings_biz", "idx_fbr_audit_biz", "idx_fbr_audit_date", "idx_customers_business", "idx_suppliers_business",
    "idx_transactions_business", "idx_transactions_customer", "idx_transactions_supplier", "idx_cash_entries_business",
    "idx_expenses_business", "idx_expense_accounts_business", "idx_expense_entries_account", "idx_products_business",
    "idx_invoices_business", "idx_installments_business", "idx_reminders_business", "idx_bank_accounts_business",
    "idx_staff_business", "idx_attendance_biz_date", "idx_attendance_staff", "idx_custom_categories_business",
    "idx_sync_queue_status"};
inline const QStringList v4Tables{"item_attributes", "pos_held_bills", "pos_shifts", "pos_settings", "barcode_settings"};
inline const QStringList v4Indexes{"idx_products_barcode", "idx_products_sku", "idx_item_attributes_biz_type",
                                   "idx_pos_held_bills_biz", "idx_pos_shifts_biz"};

// Tables added after version 4, made on every open where missing (no layout version is needed for
// a table that nothing older reads).
inline const QStringList laterTables{"recycle_bin_items", "_deleted_here", "_unbooked_sales", "_pull_points", "_pull_checks", "_bills_awaiting_lines", "_ledger_parts", "_ledger_groups", "_ledger_sums_filled", "_ledger_changed", "_ledger_names", "_ledger_named", "_ledger_unnamed", "_ledger_names_changed", "_entry_links", "_entry_link_names", "_entry_links_filled", "_entry_links_totals", "_entry_links_owed", "_entry_parties_changed", "_entry_links_changed", "_till_rows", "_till_rows_filled", "_till_rows_changed", "_till_parties_changed", "_cash_files_kept", "_expense_mirror_waiting", "installment_deleted_ids", "staff_payments"};
// The books' pages, searches and figures read through these: a shop of 200,000 bills never scans them.
inline const QStringList laterIndexes{"idx_recycle_bin_biz", "idx_invoice_items_invoice", "idx_invoices_created", "idx_invoices_status", "idx_invoices_customer", "idx_invoices_fbr", "idx_invoices_live", "idx_invoices_number_key", "idx_invoices_shift", "idx_products_name", "idx_products_category", "idx_transactions_date", "idx_transactions_biz_customer", "idx_transactions_biz_supplier", "idx_transactions_voucher", "idx_transactions_partyless", "idx_cash_entries_date", "idx_cash_entries_party", "idx_cash_entries_category", "idx_expense_entries_date", "idx_expense_entries_book", "idx_stock_movements_product", "idx_stock_movements_moved", "idx_ledger_groups_key", "idx_ledger_groups_named", "idx_ledger_groups_description", "idx_ledger_groups_category", "idx_ledger_parts_group", "idx_entry_links_at", "idx_entry_links_order", "idx_entry_links_party", "idx_till_rows_day", "idx_till_rows_at", "idx_cash_entries_pending", "idx_customers_pending", "idx_invoices_pending", "idx_invoice_items_pending", "idx_products_pending", "idx_stock_movements_pending", "idx_transactions_pending", "idx_vouchers_pending", "idx_voucher_entries_pending", "idx_voucher_items_pending", "idx_staff_payments_biz", "idx_staff_attendance_pending", "idx_installment_payments_receipt", "idx_installments_created"};

// The product codes and search texts the counter and the stock book look products up by, kept by
// triggers on products; made and filled from the products on the first open that lacks them.
// Throws SqliteError.
void ensureProductLookups(SqliteConnection& c);

// The bill book's search texts: every bill's own fields and every line's name in trigram tables,
// kept by triggers on the bills and their lines, with the fill state of a file that held bills
// before them. The texts of a bill row and of a line row (under the alias `row`) as stored there.
QByteArray billSearch();
QByteArray billSearchDoc(const QByteArray& row);
QByteArray lineSearchDoc(const QByteArray& row);
// The product of a line whose own name is blank, else null.
QByteArray lineUnnamedProduct(const QByteArray& row);

// The all-entries list's search texts (_entry_links.search_text) in a trigram table with its keys,
// and the fill state of a file that held decisions before them; the tables to take out whole
// before the books are cleared. The text of a decision row (under the alias `row`) as stored there.
QByteArray entrySearch();
QByteArray entrySearchDoc(const QByteArray& row);
inline const char* const entrySearchTables[] = {"_entry_search", "_entry_search_keys", "_entry_search_fill"};

struct ColumnAddition {
    const char* table;
    const char* definition;
};

// Added on every open, each on its own (an existing column fails and is skipped).
inline const ColumnAddition openStepColumns[] = {
    {"suppliers", "is_archived INTEGER DEFAULT 0"}, {"products", "image_url TEXT"}, {"products", "expiry_date TEXT"},
    {"staff_accounts", "permissions TEXT"},
    // Set by the application on a party's opening balance entry.
    {"transactions", "is_opening_balance INTEGER DEFAULT 0"},
    // Marks the sales voucher of a POS bill, whose stock the bill has moved.
    {"vouchers", "is_pos INTEGER DEFAULT 0"},
    // The voucher a ledger or cash-book row was posted from; none for a row entered by hand.
    {"transactions", "voucher_id TEXT"}, {"cash_entries", "voucher_id TEXT"},
    // The variation of a product whose stock a movement moves, and that a bill line sold.
    {"stock_movements", "variation_id TEXT"}, {"invoice_items", "variation_id TEXT"},
    // A deleted plan id kept before this was known is taken as gone out.
    {"installment_deleted_ids", "went_out INTEGER NOT NULL DEFAULT 1"}};
inline const ColumnAddition installmentColumns[] = {
    {"installments", "customer_phone TEXT"}, {"installments", "item_name TEXT"}, {"installments", "down_payment REAL DEFAULT 0.0"},
    {"installments", "financed_amount REAL DEFAULT 0.0"}, {"installments", "frequency TEXT DEFAULT 'monthly'"},
    {"installments", "guarantor_name TEXT"}, {"installments", "guarantor_phone TEXT"}, {"installments", "schedule_json TEXT"},
    {"installment_payments", "receipt_number TEXT"}};
inline const ColumnAddition invoiceTaxColumns[] = {
    {"invoices", "invoice_mode TEXT DEFAULT 'normal'"}, {"invoices", "fbr_invoice_number TEXT"}, {"invoices", "fbr_status TEXT"},
    {"invoices", "fbr_qr_code TEXT"}, {"invoices", "fbr_pos_id TEXT"},
    // The counter that reported the bill, by its device's name and id.
    {"invoices", "fbr_reported_by TEXT"}, {"invoices", "fbr_reported_by_device TEXT"}};
// Added to voucher files made before devices merged vouchers by their change time, and before
// vouchers travelled as rows (their totals, which the backend holds the lines to, and the audit
// rows' sync marks).
inline const ColumnAddition voucherColumns[] = {{"vouchers", "updated_at TEXT"},
                                                {"vouchers", "total_debit REAL"},
                                                {"vouchers", "total_credit REAL"},
                                                // The bill a voucher books (its sale, a payment marked on it).
                                                {"vouchers", "invoice_id TEXT"},
                                                // The typed cash-book or ledger entry a voucher books.
                                                {"vouchers", "entry_id TEXT"},
                                                {"voucher_audit_logs", "_sync_status TEXT DEFAULT 'synced'"},
                                                {"voucher_audit_logs", "_local_updated_at TEXT"}};
inline const QStringList voucherIndexes{"idx_vouchers_biz", "idx_vouchers_type", "idx_vouchers_date", "idx_vouchers_status",
                                        "idx_voucher_items_v", "idx_voucher_entries_v", "idx_voucher_entries_acc", "idx_voucher_audit_v",
                                        "idx_vouchers_invoice", "idx_vouchers_entry"};
// One voucher number per business. Made on its own: a file written before numbers were unique
// may hold a repeated one, and then the index waits (the save checks the number itself).
inline const QString voucherNumberIndex{"idx_vouchers_number"};
// A counter's next bill number and the check that a given one is free look bills up by number.
inline const QString invoiceNumberIndex{"idx_invoices_number"};

// The 58 additions that bring any older file to the version-4 columns.
inline const ColumnAddition v4Columns[] = {
    {"products", "sku TEXT"}, {"products", "alternative_name TEXT"}, {"products", "item_type TEXT DEFAULT 'standard'"},
    {"products", "category_name TEXT"}, {"products", "sub_category_name TEXT"}, {"products", "brand_name TEXT"},
    {"products", "rack_location TEXT"}, {"products", "supplier_id TEXT"}, {"products", "supplier_name TEXT"},
    {"products", "unit_type TEXT DEFAULT 'single'"}, {"products", "purchase_unit TEXT DEFAULT 'Pcs'"},
    {"products", "sale_unit TEXT DEFAULT 'Pcs'"}, {"products", "unit_conversion_ratio REAL DEFAULT 1.0"},
    {"products", "wholesale_price REAL DEFAULT 0.0"}, {"products", "special_price REAL DEFAULT 0.0"},
    {"products", "tax_rate REAL DEFAULT 0.0"}, {"products", "tax_type TEXT DEFAULT 'exclusive'"},
    {"products", "discount_percent REAL DEFAULT 0.0"}, {"products", "batch_number TEXT"}, {"products", "warranty_text TEXT"},
    {"products", "loyalty_points REAL DEFAULT 0.0"}, {"products", "barcode_symbology TEXT DEFAULT 'CODE128'"},
    {"products", "variations_json TEXT"}, {"products", "combo_items_json TEXT"}, {"products", "imei_serials_json TEXT"},
    {"products", "is_active INTEGER DEFAULT 1"}, {"products", "updated_at TEXT"},
    {"stock_movements", "reason TEXT DEFAULT 'manual'"}, {"stock_movements", "unit_name TEXT"},
    {"stock_movements", "batch_number TEXT"}, {"stock_movements", "previous_stock REAL DEFAULT 0.0"},
    {"stock_movements", "new_stock REAL DEFAULT 0.0"},
    {"invoices", "paid_amount REAL DEFAULT 0.0"}, {"invoices", "received_amount REAL"}, {"invoices", "change_amount REAL"},
    {"invoices", "bank_name TEXT"}, {"invoices", "reference_no TEXT"}, {"invoices", "party_name TEXT"},
    {"invoices", "party_phone TEXT"}, {"invoices", "other_charges REAL DEFAULT 0.0"},
    {"invoices", "payment_method TEXT DEFAULT 'cash'"}, {"invoices", "notes TEXT"}, {"invoices", "price_tier TEXT DEFAULT 'retail'"},
    {"invoices", "cashier_name TEXT"}, {"invoices", "cashier_slot TEXT"}, {"invoices", "shift_id TEXT"},
    {"invoices", "returned_from_invoice_id TEXT"},
    {"invoice_items", "product_name TEXT"}, {"invoice_items", "unit_name TEXT"}, {"invoice_items", "unit_multiplier REAL DEFAULT 1.0"},
    {"invoice_items", "discount_amount REAL DEFAULT 0.0"}, {"invoice_items", "tax_amount REAL DEFAULT 0.0"},
    {"invoice_items", "imei_serial TEXT"}, {"invoice_items", "batch_number TEXT"}, {"invoice_items", "sort_order INTEGER DEFAULT 0"},
    {"customers", "photo_url TEXT"}, {"suppliers", "photo_url TEXT"}, {"bank_accounts", "logo_url TEXT"}};

// Emptied by the reset of all data, in this order (custom_categories survive it).
inline const QStringList clearedTables{
    "customers", "suppliers", "transactions", "cash_entries", "expenses", "expense_accounts", "expense_entries", "products",
    "stock_movements", "staff_accounts", "staff_attendance", "invoices", "invoice_items", "installments",
    "installment_payments", "reminders", "bank_accounts", "loyalty_points", "businesses", "_sync_queue", "vouchers",
    "voucher_items", "voucher_entries", "voucher_audit_logs", "partnerships", "partners", "partnership_capital_transactions",
    "partnership_profit_calculations", "partnership_profit_distributions", "partnership_payouts", "partnership_agreements",
    "partnership_audit_logs", "fbr_settings", "fbr_audit_logs", "item_attributes", "pos_held_bills", "pos_shifts",
    "pos_settings", "barcode_settings", "recycle_bin_items", "staff_payments", "_deleted_here", "_unbooked_sales", "_pull_points", "_pull_checks",
    "_bills_awaiting_lines",
    // After the books: their deletes note every entry as changed.
    "_ledger_parts", "_ledger_groups", "_ledger_sums_filled", "_ledger_changed", "_ledger_names", "_ledger_named", "_ledger_unnamed", "_ledger_names_changed", "_entry_links", "_entry_link_names", "_entry_links_filled", "_entry_links_totals", "_entry_links_owed", "_entry_parties_changed", "_entry_links_changed", "_till_rows", "_till_rows_filled", "_till_rows_changed", "_till_parties_changed", "_expense_mirror_waiting", "installment_deleted_ids"};

} // namespace tv::local_schema
