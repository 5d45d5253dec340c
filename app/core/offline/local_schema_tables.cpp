// The creation texts of every table and index of the local database file. It is a file format:
// change it only together with a migration.
#include "local_schema.h"

namespace tv::local_schema {

namespace {

// Maps each table's name to the SQL that makes it. A text may be a script: _ledger_changed,
// _entry_links_changed and others add triggers after their table, and _cash_files_kept fills
// itself from cash_entries before its triggers are made. Whoever runs a text must therefore run
// every statement in it, and only once the tables it names exist, since SQLite refuses a trigger
// on a missing table. A QHash keeps no order, so the order of creation has to come from the
// caller: transactions before _ledger_changed, customers, suppliers and bank_accounts before
// _entry_parties_changed.
const QHash<QString, QByteArray>& tables()
{
    // Built on the first call and kept. IF NOT EXISTS leaves what a file already holds, so a text
    // edited here reaches new files only; that is why a changed trigger needs a new name and a
    // drop of the old one, as the ledger's _update and _edit triggers do. The noting triggers test
    // WHERE NOT EXISTS rather than rely on OR IGNORE, because SQLite lets the conflict clause of
    // the statement that fired a trigger override the trigger's own. Example: entry t1 moved from
    // business b1 to b2 notes (b1, t1) and (b2, t1); a second edit under b2 adds nothing.
    static const QHash<QString, QByteArray> t{
        {QStringLiteral("_sync_queue"),
    "CREATE TABLE IF NOT EXISTS _sync_queue (\n"
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "  table_name TEXT NOT NULL,\n"
    "  record_id TEXT NOT NULL,\n"
    "  operation TEXT NOT NULL,\n"
    "  payload TEXT,\n"
    "  created_at TEXT NOT NULL,\n"
    "  retry_count INTEGER DEFAULT 0,\n"
    "  status TEXT DEFAULT 'pending',\n"
    "  error_message TEXT,\n"
    "  UNIQUE(table_name, record_id, operation, status)\n"
    ")\n"},
        {QStringLiteral("businesses"),
    "CREATE TABLE IF NOT EXISTS businesses (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  owner_id TEXT,\n"
    "  name TEXT NOT NULL,\n"
    "  business_type TEXT,\n"
    "  address TEXT,\n"
    "  phone TEXT,\n"
    "  logo_url TEXT,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("customers"),
    "CREATE TABLE IF NOT EXISTS customers (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  name TEXT NOT NULL,\n"
    "  phone_number TEXT NOT NULL,\n"
    "  address TEXT,\n"
    "  cnic TEXT,\n"
    "  photo_url TEXT,\n"
    "  notes TEXT,\n"
    "  credit_limit REAL DEFAULT 0.0,\n"
    "  risk_score REAL DEFAULT 100.0,\n"
    "  cached_balance REAL DEFAULT 0.0,\n"
    "  is_archived INTEGER DEFAULT 0,\n"
    "  archived_at TEXT,\n"
    "  last_transaction_date TEXT,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("suppliers"),
    "CREATE TABLE IF NOT EXISTS suppliers (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  name TEXT NOT NULL,\n"
    "  phone_number TEXT NOT NULL,\n"
    "  address TEXT,\n"
    "  notes TEXT,\n"
    "  cached_balance REAL DEFAULT 0.0,\n"
    "  last_transaction_date TEXT,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("transactions"),
    "CREATE TABLE IF NOT EXISTS transactions (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  customer_id TEXT,\n"
    "  supplier_id TEXT,\n"
    "  amount REAL NOT NULL,\n"
    "  type TEXT NOT NULL,\n"
    "  sub_type TEXT,\n"
    "  payment_method TEXT DEFAULT 'cash',\n"
    "  notes TEXT,\n"
    "  description TEXT,\n"
    "  attachment_url TEXT,\n"
    "  transaction_date TEXT NOT NULL,\n"
    "  created_by TEXT,\n"
    "  created_at TEXT,\n"
    "  is_opening_balance INTEGER DEFAULT 0,\n"
    "  voucher_id TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("cash_entries"),
    "CREATE TABLE IF NOT EXISTS cash_entries (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  direction TEXT NOT NULL,\n"
    "  amount REAL NOT NULL,\n"
    "  category TEXT,\n"
    "  party_type TEXT,\n"
    "  party_id TEXT,\n"
    "  description TEXT,\n"
    "  attachment_url TEXT,\n"
    "  entry_date TEXT NOT NULL,\n"
    "  voucher_id TEXT,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("expense_accounts"),
    "CREATE TABLE IF NOT EXISTS expense_accounts (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  name TEXT NOT NULL,\n"
    "  description TEXT,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("expense_entries"),
    "CREATE TABLE IF NOT EXISTS expense_entries (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  expense_account_id TEXT NOT NULL,\n"
    "  party_id TEXT,\n"
    "  amount REAL NOT NULL,\n"
    "  description TEXT,\n"
    "  category TEXT,\n"
    "  attachment_url TEXT,\n"
    "  expense_date TEXT NOT NULL,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("expenses"),
    "CREATE TABLE IF NOT EXISTS expenses (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  amount REAL NOT NULL,\n"
    "  category TEXT,\n"
    "  description TEXT,\n"
    "  expense_date TEXT NOT NULL,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("products"),
    "CREATE TABLE IF NOT EXISTS products (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  category_id TEXT,\n"
    "  name TEXT NOT NULL,\n"
    "  barcode TEXT,\n"
    "  sku TEXT,\n"
    "  alternative_name TEXT,\n"
    "  item_type TEXT DEFAULT 'standard',\n"
    "  category_name TEXT,\n"
    "  sub_category_name TEXT,\n"
    "  brand_name TEXT,\n"
    "  rack_location TEXT,\n"
    "  supplier_id TEXT,\n"
    "  supplier_name TEXT,\n"
    "  unit_type TEXT DEFAULT 'single',\n"
    "  purchase_unit TEXT DEFAULT 'Pcs',\n"
    "  sale_unit TEXT DEFAULT 'Pcs',\n"
    "  unit_conversion_ratio REAL DEFAULT 1.0,\n"
    "  purchase_price REAL DEFAULT 0.0,\n"
    "  selling_price REAL DEFAULT 0.0,\n"
    "  wholesale_price REAL DEFAULT 0.0,\n"
    "  special_price REAL DEFAULT 0.0,\n"
    "  tax_rate REAL DEFAULT 0.0,\n"
    "  tax_type TEXT DEFAULT 'exclusive',\n"
    "  discount_percent REAL DEFAULT 0.0,\n"
    "  stock_quantity REAL DEFAULT 0.0,\n"
    "  low_stock_threshold REAL DEFAULT 0.0,\n"
    "  expiry_date TEXT,\n"
    "  batch_number TEXT,\n"
    "  warranty_text TEXT,\n"
    "  loyalty_points REAL DEFAULT 0.0,\n"
    "  barcode_symbology TEXT DEFAULT 'CODE128',\n"
    "  variations_json TEXT,\n"
    "  combo_items_json TEXT,\n"
    "  imei_serials_json TEXT,\n"
    "  is_active INTEGER DEFAULT 1,\n"
    "  image_url TEXT,\n"
    "  created_at TEXT,\n"
    "  updated_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("stock_movements"),
    "CREATE TABLE IF NOT EXISTS stock_movements (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  product_id TEXT NOT NULL,\n"
    "  direction TEXT NOT NULL,\n"
    "  quantity REAL NOT NULL,\n"
    "  reference_type TEXT,\n"
    "  reference_id TEXT,\n"
    "  unit_cost REAL,\n"
    "  reason TEXT DEFAULT 'manual',\n"
    "  unit_name TEXT,\n"
    "  batch_number TEXT,\n"
    "  previous_stock REAL DEFAULT 0.0,\n"
    "  new_stock REAL DEFAULT 0.0,\n"
    "  notes TEXT,\n"
    "  moved_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("staff_accounts"),
    "CREATE TABLE IF NOT EXISTS staff_accounts (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  user_id TEXT,\n"
    "  role TEXT,\n"
    "  name TEXT NOT NULL,\n"
    "  phone_number TEXT,\n"
    "  cnic_number TEXT,\n"
    "  salary_type TEXT DEFAULT 'Monthly',\n"
    "  salary REAL,\n"
    "  working_hours REAL DEFAULT 8.0,\n"
    "  joining_date TEXT,\n"
    "  designation TEXT,\n"
    "  permissions TEXT,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("staff_attendance"),
    "CREATE TABLE IF NOT EXISTS staff_attendance (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  staff_id TEXT NOT NULL,\n"
    "  date TEXT NOT NULL,\n"
    "  status TEXT NOT NULL,\n"
    "  notes TEXT,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT,\n"
    "  UNIQUE(business_id, staff_id, date)\n"
    ")\n"},
        {QStringLiteral("staff_payments"),
    "CREATE TABLE IF NOT EXISTS staff_payments (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  staff_id TEXT NOT NULL,\n"
    "  staff_name TEXT,\n"
    "  type TEXT NOT NULL DEFAULT 'salary',\n"
    "  amount REAL NOT NULL DEFAULT 0.0,\n"
    "  month_key TEXT NOT NULL,\n"
    "  payment_method TEXT DEFAULT 'Cash',\n"
    "  notes TEXT,\n"
    "  payment_date TEXT,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("invoices"),
    "CREATE TABLE IF NOT EXISTS invoices (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  customer_id TEXT,\n"
    "  invoice_number TEXT NOT NULL,\n"
    "  total_amount REAL NOT NULL,\n"
    "  discount REAL DEFAULT 0.0,\n"
    "  tax_amount REAL DEFAULT 0.0,\n"
    "  paid_amount REAL DEFAULT 0.0,\n"
    "  received_amount REAL,\n"
    "  change_amount REAL,\n"
    "  bank_name TEXT,\n"
    "  reference_no TEXT,\n"
    "  party_name TEXT,\n"
    "  party_phone TEXT,\n"
    "  other_charges REAL DEFAULT 0.0,\n"
    "  payment_method TEXT DEFAULT 'cash',\n"
    "  notes TEXT,\n"
    "  price_tier TEXT DEFAULT 'retail',\n"
    "  cashier_name TEXT,\n"
    "  cashier_slot TEXT,\n"
    "  shift_id TEXT,\n"
    "  returned_from_invoice_id TEXT,\n"
    "  status TEXT NOT NULL,\n"
    "  due_date TEXT,\n"
    "  signature_url TEXT,\n"
    "  invoice_mode TEXT DEFAULT 'normal',\n"
    "  fbr_invoice_number TEXT,\n"
    "  fbr_status TEXT,\n"
    "  fbr_qr_code TEXT,\n"
    "  fbr_pos_id TEXT,\n"
    "  fbr_reported_by TEXT,\n"
    "  fbr_reported_by_device TEXT,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("invoice_items"),
    "CREATE TABLE IF NOT EXISTS invoice_items (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  invoice_id TEXT NOT NULL,\n"
    "  product_id TEXT,\n"
    "  product_name TEXT,\n"
    "  unit_name TEXT,\n"
    "  unit_multiplier REAL DEFAULT 1.0,\n"
    "  discount_amount REAL DEFAULT 0.0,\n"
    "  tax_amount REAL DEFAULT 0.0,\n"
    "  imei_serial TEXT,\n"
    "  batch_number TEXT,\n"
    "  sort_order INTEGER DEFAULT 0,\n"
    "  quantity REAL NOT NULL,\n"
    "  unit_price REAL NOT NULL,\n"
    "  total_price REAL NOT NULL,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("installments"),
    "CREATE TABLE IF NOT EXISTS installments (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  customer_id TEXT,\n"
    "  customer_name TEXT,\n"
    "  customer_phone TEXT,\n"
    "  item_name TEXT,\n"
    "  total_amount REAL NOT NULL,\n"
    "  down_payment REAL DEFAULT 0.0,\n"
    "  financed_amount REAL DEFAULT 0.0,\n"
    "  installment_count INTEGER NOT NULL,\n"
    "  amount_per_installment REAL NOT NULL,\n"
    "  paid_count INTEGER DEFAULT 0,\n"
    "  paid_amount REAL DEFAULT 0.0,\n"
    "  start_date TEXT NOT NULL,\n"
    "  next_due_date TEXT,\n"
    "  frequency TEXT DEFAULT 'monthly',\n"
    "  guarantor_name TEXT,\n"
    "  guarantor_phone TEXT,\n"
    "  reminder_enabled INTEGER DEFAULT 1,\n"
    "  notes TEXT,\n"
    "  schedule_json TEXT,\n"
    "  status TEXT DEFAULT 'active',\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("installment_payments"),
    "CREATE TABLE IF NOT EXISTS installment_payments (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  installment_id TEXT NOT NULL,\n"
    "  amount_paid REAL NOT NULL,\n"
    "  payment_method TEXT DEFAULT 'cash',\n"
    "  receipt_number TEXT,\n"
    "  notes TEXT,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("reminders"),
    "CREATE TABLE IF NOT EXISTS reminders (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  entity_type TEXT,\n"
    "  entity_id TEXT,\n"
    "  entity_name TEXT,\n"
    "  due_date TEXT NOT NULL,\n"
    "  message TEXT,\n"
    "  amount REAL,\n"
    "  channel TEXT DEFAULT 'whatsapp',\n"
    "  status TEXT DEFAULT 'pending',\n"
    "  phone_number TEXT,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("bank_accounts"),
    "CREATE TABLE IF NOT EXISTS bank_accounts (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  bank_name TEXT NOT NULL,\n"
    "  bank_code TEXT,\n"
    "  account_number TEXT,\n"
    "  account_title TEXT,\n"
    "  cached_balance REAL DEFAULT 0.0,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("loyalty_points"),
    "CREATE TABLE IF NOT EXISTS loyalty_points (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  customer_id TEXT,\n"
    "  customer_name TEXT,\n"
    "  points INTEGER DEFAULT 0,\n"
    "  type TEXT,\n"
    "  notes TEXT,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("custom_categories"),
    "CREATE TABLE IF NOT EXISTS custom_categories (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  category_type TEXT NOT NULL,\n"
    "  name TEXT NOT NULL,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT,\n"
    "  UNIQUE(business_id, category_type, name)\n"
    ")\n"},
        {QStringLiteral("vouchers"),
    "CREATE TABLE IF NOT EXISTS vouchers (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  voucher_number TEXT NOT NULL,\n"
    "  voucher_type TEXT NOT NULL,\n"
    "  voucher_date TEXT NOT NULL,\n"
    "  status TEXT NOT NULL DEFAULT 'approved',\n"
    "  party_type TEXT,\n"
    "  party_id TEXT,\n"
    "  party_name TEXT,\n"
    "  party_phone TEXT,\n"
    "  account_id TEXT,\n"
    "  account_name TEXT,\n"
    "  payment_method TEXT DEFAULT 'cash',\n"
    "  reference_no TEXT,\n"
    "  narration TEXT,\n"
    "  subtotal REAL DEFAULT 0.0,\n"
    "  discount REAL DEFAULT 0.0,\n"
    "  tax_amount REAL DEFAULT 0.0,\n"
    "  total_amount REAL NOT NULL,\n"
    "  paid_amount REAL DEFAULT 0.0,\n"
    "  remaining_balance REAL DEFAULT 0.0,\n"
    "  attachment_url TEXT,\n"
    "  created_by TEXT,\n"
    "  approved_by TEXT,\n"
    "  cancelled_by TEXT,\n"
    "  cancelled_reason TEXT,\n"
    "  cancelled_at TEXT,\n"
    "  is_reversed INTEGER DEFAULT 0,\n"
    "  reversed_voucher_id TEXT,\n"
    "  created_at TEXT,\n"
    "  is_pos INTEGER DEFAULT 0,\n"
    "  updated_at TEXT,\n"
    "  total_debit REAL,\n"
    "  total_credit REAL,\n"
    "  invoice_id TEXT,\n"
    "  entry_id TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("voucher_items"),
    "CREATE TABLE IF NOT EXISTS voucher_items (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  voucher_id TEXT NOT NULL,\n"
    "  business_id TEXT NOT NULL,\n"
    "  product_id TEXT,\n"
    "  product_name TEXT NOT NULL,\n"
    "  quantity REAL NOT NULL,\n"
    "  unit TEXT DEFAULT 'pcs',\n"
    "  rate REAL NOT NULL,\n"
    "  discount REAL DEFAULT 0.0,\n"
    "  tax_rate REAL DEFAULT 0.0,\n"
    "  tax_amount REAL DEFAULT 0.0,\n"
    "  total_amount REAL NOT NULL,\n"
    "  adjustment_type TEXT,\n"
    "  notes TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("voucher_entries"),
    "CREATE TABLE IF NOT EXISTS voucher_entries (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  voucher_id TEXT NOT NULL,\n"
    "  business_id TEXT NOT NULL,\n"
    "  account_id TEXT NOT NULL,\n"
    "  account_name TEXT NOT NULL,\n"
    "  account_type TEXT NOT NULL,\n"
    "  debit REAL NOT NULL DEFAULT 0.0,\n"
    "  credit REAL NOT NULL DEFAULT 0.0,\n"
    "  narration TEXT,\n"
    "  entry_date TEXT NOT NULL,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("voucher_audit_logs"),
    "CREATE TABLE IF NOT EXISTS voucher_audit_logs (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  voucher_id TEXT NOT NULL,\n"
    "  business_id TEXT NOT NULL,\n"
    "  action TEXT NOT NULL,\n"
    "  user_id TEXT,\n"
    "  user_name TEXT,\n"
    "  details TEXT,\n"
    "  timestamp TEXT NOT NULL,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("fbr_settings"),
    "CREATE TABLE IF NOT EXISTS fbr_settings (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL UNIQUE,\n"
    "  is_enabled INTEGER DEFAULT 0,\n"
    "  default_invoice_mode TEXT DEFAULT 'normal',\n"
    "  ntn TEXT,\n"
    "  strn TEXT,\n"
    "  business_category TEXT,\n"
    "  is_tier1_retailer INTEGER DEFAULT 0,\n"
    "  eligibility_criteria TEXT,\n"
    "  selected_integrator TEXT,\n"
    "  environment TEXT DEFAULT 'sandbox',\n"
    "  pos_id TEXT,\n"
    "  auth_token TEXT,\n"
    "  sandbox_tested INTEGER DEFAULT 0,\n"
    "  sandbox_tested_at TEXT,\n"
    "  is_production_authorized INTEGER DEFAULT 0,\n"
    "  tax_rate REAL DEFAULT 18.0,\n"
    "  created_at TEXT,\n"
    "  updated_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("fbr_audit_logs"),
    "CREATE TABLE IF NOT EXISTS fbr_audit_logs (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  invoice_id TEXT,\n"
    "  invoice_number TEXT,\n"
    "  action TEXT NOT NULL,\n"
    "  endpoint TEXT,\n"
    "  request_payload TEXT,\n"
    "  response_payload TEXT,\n"
    "  status_code INTEGER,\n"
    "  status TEXT NOT NULL,\n"
    "  environment TEXT DEFAULT 'sandbox',\n"
    "  created_at TEXT NOT NULL,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("item_attributes"),
    "CREATE TABLE IF NOT EXISTS item_attributes (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  attr_type TEXT NOT NULL,\n"
    "  name TEXT NOT NULL,\n"
    "  short_name TEXT,\n"
    "  parent_name TEXT,\n"
    "  conversion_ratio REAL DEFAULT 1.0,\n"
    "  meta_json TEXT,\n"
    "  is_active INTEGER DEFAULT 1,\n"
    "  created_at TEXT,\n"
    "  updated_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("pos_held_bills"),
    "CREATE TABLE IF NOT EXISTS pos_held_bills (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  hold_number TEXT,\n"
    "  reference_note TEXT,\n"
    "  customer_id TEXT,\n"
    "  customer_name TEXT,\n"
    "  price_tier TEXT DEFAULT 'retail',\n"
    "  items_json TEXT NOT NULL,\n"
    "  discount REAL DEFAULT 0.0,\n"
    "  tax_amount REAL DEFAULT 0.0,\n"
    "  other_charges REAL DEFAULT 0.0,\n"
    "  total_amount REAL DEFAULT 0.0,\n"
    "  cashier_id TEXT,\n"
    "  cashier_name TEXT,\n"
    "  created_at TEXT,\n"
    "  updated_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("pos_shifts"),
    "CREATE TABLE IF NOT EXISTS pos_shifts (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  register_name TEXT DEFAULT 'Main Counter',\n"
    "  cashier_id TEXT,\n"
    "  cashier_name TEXT,\n"
    "  status TEXT DEFAULT 'open',\n"
    "  opening_cash REAL DEFAULT 0.0,\n"
    "  cash_sales REAL DEFAULT 0.0,\n"
    "  card_sales REAL DEFAULT 0.0,\n"
    "  online_sales REAL DEFAULT 0.0,\n"
    "  credit_sales REAL DEFAULT 0.0,\n"
    "  returns_total REAL DEFAULT 0.0,\n"
    "  cash_in_drops REAL DEFAULT 0.0,\n"
    "  cash_out_drops REAL DEFAULT 0.0,\n"
    "  expected_cash REAL DEFAULT 0.0,\n"
    "  closing_cash REAL DEFAULT 0.0,\n"
    "  cash_difference REAL DEFAULT 0.0,\n"
    "  denominations_json TEXT,\n"
    "  drops_json TEXT,\n"
    "  closing_note TEXT,\n"
    "  opened_at TEXT,\n"
    "  closed_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("pos_settings"),
    "CREATE TABLE IF NOT EXISTS pos_settings (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  default_theme TEXT DEFAULT 'modern',\n"
    "  default_paper_size TEXT DEFAULT '80mm',\n"
    "  auto_focus_search INTEGER DEFAULT 1,\n"
    "  after_add_focus TEXT DEFAULT 'search',\n"
    "  after_sale_focus TEXT DEFAULT 'search',\n"
    "  enable_sound_beep INTEGER DEFAULT 1,\n"
    "  enable_wholesale_toggle INTEGER DEFAULT 1,\n"
    "  allow_negative_stock INTEGER DEFAULT 0,\n"
    "  show_weight_calculator INTEGER DEFAULT 1,\n"
    "  show_cash_register INTEGER DEFAULT 1,\n"
    "  default_tax_rate REAL DEFAULT 0.0,\n"
    "  enable_rounding INTEGER DEFAULT 0,\n"
    "  receipt_header_note TEXT,\n"
    "  receipt_footer_note TEXT,\n"
    "  show_logo_on_receipt INTEGER DEFAULT 1,\n"
    "  show_customer_on_receipt INTEGER DEFAULT 1,\n"
    "  show_tax_on_receipt INTEGER DEFAULT 1,\n"
    "  show_discount_on_receipt INTEGER DEFAULT 1,\n"
    "  show_barcode_on_receipt INTEGER DEFAULT 1,\n"
    "  show_cashier_on_receipt INTEGER DEFAULT 1,\n"
    "  show_urdu_names INTEGER DEFAULT 1,\n"
    "  quick_cash_presets_json TEXT,\n"
    "  updated_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("_deleted_here"),
    "CREATE TABLE IF NOT EXISTS _deleted_here (\n"
    "  table_name TEXT NOT NULL,\n"
    "  record_id TEXT NOT NULL,\n"
    "  deleted_at TEXT NOT NULL,\n"
    "  PRIMARY KEY (table_name, record_id)\n"
    ")\n"},
        // How far the file holds each pulled table's rows of a business, as a point of the
        // backend's (core/sync/pull_points). Never sent.
        {QStringLiteral("_pull_points"),
    "CREATE TABLE IF NOT EXISTS _pull_points (\n"
    "  table_name TEXT NOT NULL,\n"
    "  business_id TEXT NOT NULL,\n"
    "  point TEXT NOT NULL,\n"
    "  asked_at TEXT NOT NULL,\n"
    "  stamp TEXT NOT NULL,\n"
    "  PRIMARY KEY (table_name, business_id)\n"
    ")\n"},
        // When the file last checked which of a pulled table's rows of a business the backend
        // still has for this device, and under which reach (core/sync/pull_points). Never sent.
        {QStringLiteral("_pull_checks"),
    "CREATE TABLE IF NOT EXISTS _pull_checks (\n"
    "  table_name TEXT NOT NULL,\n"
    "  business_id TEXT NOT NULL,\n"
    "  reach TEXT NOT NULL,\n"
    "  checked_at TEXT NOT NULL,\n"
    "  PRIMARY KEY (table_name, business_id)\n"
    ")\n"},
        // Pulled bills whose lines this file holds from before and has not fetched again yet
        // (features/pos/services/invoice_remote_lines). Never sent.
        {QStringLiteral("_bills_awaiting_lines"),
    "CREATE TABLE IF NOT EXISTS _bills_awaiting_lines (\n"
    "  invoice_id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL\n"
    ")\n"},
        // The sales vouchers the books refused on this counter, kept until they land; never sent.
        {QStringLiteral("_unbooked_sales"),
    "CREATE TABLE IF NOT EXISTS _unbooked_sales (\n"
    "  invoice_id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  voucher_id TEXT NOT NULL,\n"
    "  voucher TEXT NOT NULL\n"
    ")\n"},
        // The ledger's group sums, kept by the books' reads: each entry's share and its group's sum,
        // and the businesses whose sums were worked out. Never sent.
        {QStringLiteral("_ledger_parts"),
    "CREATE TABLE IF NOT EXISTS _ledger_parts (\n"
    "  business_id TEXT NOT NULL,\n"
    "  id TEXT NOT NULL,\n"
    "  part INTEGER NOT NULL,\n"
    "  group_id INTEGER NOT NULL,\n"
    "  paisas INTEGER NOT NULL,\n"
    "  cash_in INTEGER NOT NULL,\n"
    "  PRIMARY KEY (business_id, id, part)\n"
    ") WITHOUT ROWID\n"},
        {QStringLiteral("_ledger_groups"),
    "CREATE TABLE IF NOT EXISTS _ledger_groups (\n"
    "  group_id INTEGER PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  part INTEGER NOT NULL,\n"
    "  k1, k2, k3, k4, k5, k6, k7,\n"
    "  paisas INTEGER NOT NULL,\n"
    "  cash_in INTEGER NOT NULL,\n"
    "  entries INTEGER NOT NULL\n"
    ")\n"},
        {QStringLiteral("_ledger_sums_filled"),
    "CREATE TABLE IF NOT EXISTS _ledger_sums_filled (\n"
    "  business_id TEXT PRIMARY KEY\n"
    ")\n"},
        // The entries changed since their groups' sums were last put right, noted by triggers in
        // plain SQL: every connection that writes the books notes them, whatever functions it has.
        // An update notes a row only when a column the sums read changed: the sync marks thousands
        // of rows synced at a time, and a status moves a sum only to or from a pending delete.
        {QStringLiteral("_ledger_changed"),
    "CREATE TABLE IF NOT EXISTS _ledger_changed (\n"
    "  business_id TEXT NOT NULL,\n"
    "  id TEXT NOT NULL,\n"
    "  PRIMARY KEY (business_id, id)\n"
    ") WITHOUT ROWID;\n"
    "CREATE TRIGGER IF NOT EXISTS _ledger_changed_transactions_insert AFTER INSERT ON transactions BEGIN\n"
    "  INSERT INTO _ledger_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NOT EXISTS (SELECT 1 FROM _ledger_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "DROP TRIGGER IF EXISTS _ledger_changed_transactions_update;\n"
    "CREATE TRIGGER IF NOT EXISTS _ledger_changed_transactions_edit AFTER UPDATE ON transactions\n"
    "  WHEN OLD.id IS NOT NEW.id OR OLD.business_id IS NOT NEW.business_id OR OLD.customer_id IS NOT NEW.customer_id OR OLD.supplier_id IS NOT NEW.supplier_id OR OLD.notes IS NOT NEW.notes OR OLD.description IS NOT NEW.description OR OLD.sub_type IS NOT NEW.sub_type OR OLD.type IS NOT NEW.type OR OLD.amount IS NOT NEW.amount OR (coalesce(OLD._sync_status, '') = 'pending_delete') IS NOT (coalesce(NEW._sync_status, '') = 'pending_delete')\n"
    "BEGIN\n"
    "  INSERT INTO _ledger_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE NOT EXISTS (SELECT 1 FROM _ledger_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "  INSERT INTO _ledger_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NOT EXISTS (SELECT 1 FROM _ledger_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _ledger_changed_transactions_delete AFTER DELETE ON transactions BEGIN\n"
    "  INSERT INTO _ledger_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE NOT EXISTS (SELECT 1 FROM _ledger_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _ledger_changed_cash_entries_insert AFTER INSERT ON cash_entries BEGIN\n"
    "  INSERT INTO _ledger_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NOT EXISTS (SELECT 1 FROM _ledger_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "DROP TRIGGER IF EXISTS _ledger_changed_cash_entries_update;\n"
    "CREATE TRIGGER IF NOT EXISTS _ledger_changed_cash_entries_edit AFTER UPDATE ON cash_entries\n"
    "  WHEN OLD.id IS NOT NEW.id OR OLD.business_id IS NOT NEW.business_id OR OLD.party_type IS NOT NEW.party_type OR OLD.party_id IS NOT NEW.party_id OR OLD.description IS NOT NEW.description OR OLD.category IS NOT NEW.category OR OLD.direction IS NOT NEW.direction OR OLD.amount IS NOT NEW.amount OR (coalesce(OLD._sync_status, '') = 'pending_delete') IS NOT (coalesce(NEW._sync_status, '') = 'pending_delete')\n"
    "BEGIN\n"
    "  INSERT INTO _ledger_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE NOT EXISTS (SELECT 1 FROM _ledger_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "  INSERT INTO _ledger_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NOT EXISTS (SELECT 1 FROM _ledger_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _ledger_changed_cash_entries_delete AFTER DELETE ON cash_entries BEGIN\n"
    "  INSERT INTO _ledger_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE NOT EXISTS (SELECT 1 FROM _ledger_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _ledger_changed_expense_entries_insert AFTER INSERT ON expense_entries BEGIN\n"
    "  INSERT INTO _ledger_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NOT EXISTS (SELECT 1 FROM _ledger_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "DROP TRIGGER IF EXISTS _ledger_changed_expense_entries_update;\n"
    "CREATE TRIGGER IF NOT EXISTS _ledger_changed_expense_entries_edit AFTER UPDATE ON expense_entries\n"
    "  WHEN OLD.id IS NOT NEW.id OR OLD.business_id IS NOT NEW.business_id OR OLD.description IS NOT NEW.description OR OLD.category IS NOT NEW.category OR OLD.amount IS NOT NEW.amount OR (coalesce(OLD._sync_status, '') = 'pending_delete') IS NOT (coalesce(NEW._sync_status, '') = 'pending_delete')\n"
    "BEGIN\n"
    "  INSERT INTO _ledger_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE NOT EXISTS (SELECT 1 FROM _ledger_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "  INSERT INTO _ledger_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NOT EXISTS (SELECT 1 FROM _ledger_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _ledger_changed_expense_entries_delete AFTER DELETE ON expense_entries BEGIN\n"
    "  INSERT INTO _ledger_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE NOT EXISTS (SELECT 1 FROM _ledger_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "END;\n"
},
        // The cash-book groups that name no party by a column or a tag, kept apart: most of a big
        // cash book (a bill's cash, money of the till's own), which a read takes as one total. Whether
        // such a group's texts name a party depends on the parties' whole names, kept here as of the
        // last read; a party added, renamed or removed notes its business, and the next read puts the
        // names and the groups they decide right. Never sent.
        {QStringLiteral("_ledger_names"),
    "CREATE TABLE IF NOT EXISTS _ledger_names (\n"
    "  business_id TEXT NOT NULL,\n"
    "  key TEXT NOT NULL,\n"
    "  PRIMARY KEY (business_id, key)\n"
    ") WITHOUT ROWID\n"},
        {QStringLiteral("_ledger_named"),
    "CREATE TABLE IF NOT EXISTS _ledger_named (\n"
    "  group_id INTEGER PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL\n"
    ")\n"},
        // What the groups that name no party took in; its row marks the business's names as kept.
        {QStringLiteral("_ledger_unnamed"),
    "CREATE TABLE IF NOT EXISTS _ledger_unnamed (\n"
    "  business_id TEXT PRIMARY KEY,\n"
    "  paisas INTEGER NOT NULL\n"
    ")\n"},
        {QStringLiteral("_ledger_names_changed"),
    "CREATE TABLE IF NOT EXISTS _ledger_names_changed (\n"
    "  business_id TEXT PRIMARY KEY\n"
    ");\n"
    "CREATE TRIGGER IF NOT EXISTS _ledger_names_customers_insert AFTER INSERT ON customers BEGIN\n"
    "  INSERT INTO _ledger_names_changed (business_id) SELECT NEW.business_id WHERE NOT EXISTS (SELECT 1 FROM _ledger_names_changed WHERE business_id = NEW.business_id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _ledger_names_customers_edit AFTER UPDATE ON customers\n"
    "  WHEN OLD.business_id IS NOT NEW.business_id OR OLD.name IS NOT NEW.name OR (coalesce(OLD._sync_status, '') = 'pending_delete') IS NOT (coalesce(NEW._sync_status, '') = 'pending_delete')\n"
    "BEGIN\n"
    "  INSERT INTO _ledger_names_changed (business_id) SELECT OLD.business_id WHERE NOT EXISTS (SELECT 1 FROM _ledger_names_changed WHERE business_id = OLD.business_id);\n"
    "  INSERT INTO _ledger_names_changed (business_id) SELECT NEW.business_id WHERE NOT EXISTS (SELECT 1 FROM _ledger_names_changed WHERE business_id = NEW.business_id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _ledger_names_customers_delete AFTER DELETE ON customers BEGIN\n"
    "  INSERT INTO _ledger_names_changed (business_id) SELECT OLD.business_id WHERE NOT EXISTS (SELECT 1 FROM _ledger_names_changed WHERE business_id = OLD.business_id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _ledger_names_suppliers_insert AFTER INSERT ON suppliers BEGIN\n"
    "  INSERT INTO _ledger_names_changed (business_id) SELECT NEW.business_id WHERE NOT EXISTS (SELECT 1 FROM _ledger_names_changed WHERE business_id = NEW.business_id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _ledger_names_suppliers_edit AFTER UPDATE ON suppliers\n"
    "  WHEN OLD.business_id IS NOT NEW.business_id OR OLD.name IS NOT NEW.name OR (coalesce(OLD._sync_status, '') = 'pending_delete') IS NOT (coalesce(NEW._sync_status, '') = 'pending_delete')\n"
    "BEGIN\n"
    "  INSERT INTO _ledger_names_changed (business_id) SELECT OLD.business_id WHERE NOT EXISTS (SELECT 1 FROM _ledger_names_changed WHERE business_id = OLD.business_id);\n"
    "  INSERT INTO _ledger_names_changed (business_id) SELECT NEW.business_id WHERE NOT EXISTS (SELECT 1 FROM _ledger_names_changed WHERE business_id = NEW.business_id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _ledger_names_suppliers_delete AFTER DELETE ON suppliers BEGIN\n"
    "  INSERT INTO _ledger_names_changed (business_id) SELECT OLD.business_id WHERE NOT EXISTS (SELECT 1 FROM _ledger_names_changed WHERE business_id = OLD.business_id);\n"
    "END;\n"
},
        // What the all-entries list decides per entry (the party it counts for, its side, the linked
        // party and its kind, the searched text), so its figures, filters and searches are SQL over
        // an index. The decision is the app's own rule, made when the list reads; triggers in plain
        // SQL note what it must decide again, so any connection that writes keeps the table right.
        // Never sent.
        {QStringLiteral("_entry_links"),
    "CREATE TABLE IF NOT EXISTS _entry_links (\n"
    "  business_id TEXT NOT NULL,\n"
    "  id TEXT NOT NULL,\n"
    "  part INTEGER NOT NULL,\n"
    "  at_ms INTEGER NOT NULL,\n"
    "  created_ms INTEGER NOT NULL,\n"
    "  paisas INTEGER NOT NULL,\n"
    "  got INTEGER NOT NULL,\n"
    "  owed INTEGER NOT NULL,\n"
    "  party_key TEXT,\n"
    "  has_customer INTEGER NOT NULL,\n"
    "  has_supplier INTEGER NOT NULL,\n"
    "  link_kind INTEGER NOT NULL,\n"
    "  link_type TEXT,\n"
    "  link_id TEXT,\n"
    "  link_name TEXT,\n"
    "  bank_notes INTEGER NOT NULL,\n"
    "  search_text TEXT NOT NULL,\n"
    "  PRIMARY KEY (business_id, id)\n"
    ") WITHOUT ROWID\n"},
        // The names and party ids each entry's decision looked up, so a party's change finds the
        // entries to decide again.
        {QStringLiteral("_entry_link_names"),
    "CREATE TABLE IF NOT EXISTS _entry_link_names (\n"
    "  business_id TEXT NOT NULL,\n"
    "  name_key TEXT NOT NULL,\n"
    "  id TEXT NOT NULL,\n"
    "  PRIMARY KEY (business_id, name_key, id)\n"
    ") WITHOUT ROWID\n"},
        // The whole list's figures under each party filter, kept with the decisions: the count and
        // both sides, and what each party owes the business, so such a list opens without adding
        // them up.
        {QStringLiteral("_entry_links_totals"),
    "CREATE TABLE IF NOT EXISTS _entry_links_totals (\n"
    "  business_id TEXT NOT NULL,\n"
    "  kind INTEGER NOT NULL,\n"
    "  entries INTEGER NOT NULL,\n"
    "  got INTEGER NOT NULL,\n"
    "  gave INTEGER NOT NULL,\n"
    "  version INTEGER NOT NULL,\n"
    "  PRIMARY KEY (business_id, kind)\n"
    ") WITHOUT ROWID\n"},
        {QStringLiteral("_entry_links_owed"),
    "CREATE TABLE IF NOT EXISTS _entry_links_owed (\n"
    "  business_id TEXT NOT NULL,\n"
    "  kind INTEGER NOT NULL,\n"
    "  party_key TEXT NOT NULL,\n"
    "  owed INTEGER NOT NULL,\n"
    "  PRIMARY KEY (business_id, kind, party_key)\n"
    ") WITHOUT ROWID\n"},
        {QStringLiteral("_entry_links_filled"),
    "CREATE TABLE IF NOT EXISTS _entry_links_filled (\n"
    "  business_id TEXT PRIMARY KEY\n"
    ")\n"},
        // A customer, supplier or bank account added, renamed or removed: its id and the names it had
        // and has, folded when the list next reads (SQL's lower() folds ASCII only).
        {QStringLiteral("_entry_parties_changed"),
    "CREATE TABLE IF NOT EXISTS _entry_parties_changed (\n"
    "  business_id TEXT NOT NULL,\n"
    "  party_id TEXT NOT NULL,\n"
    "  name TEXT NOT NULL,\n"
    "  PRIMARY KEY (business_id, party_id, name)\n"
    ") WITHOUT ROWID;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_parties_customers_insert AFTER INSERT ON customers BEGIN\n"
    "  INSERT INTO _entry_parties_changed (business_id, party_id, name) SELECT NEW.business_id, coalesce(NEW.id, ''), coalesce(NEW.name, '') WHERE NOT EXISTS (SELECT 1 FROM _entry_parties_changed WHERE business_id = NEW.business_id AND party_id = coalesce(NEW.id, '') AND name = coalesce(NEW.name, ''));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_parties_customers_edit AFTER UPDATE ON customers\n"
    "  WHEN OLD.id IS NOT NEW.id OR OLD.business_id IS NOT NEW.business_id OR OLD.name IS NOT NEW.name OR (coalesce(OLD._sync_status, '') = 'pending_delete') IS NOT (coalesce(NEW._sync_status, '') = 'pending_delete')\n"
    "BEGIN\n"
    "  INSERT INTO _entry_parties_changed (business_id, party_id, name) SELECT OLD.business_id, coalesce(OLD.id, ''), coalesce(OLD.name, '') WHERE NOT EXISTS (SELECT 1 FROM _entry_parties_changed WHERE business_id = OLD.business_id AND party_id = coalesce(OLD.id, '') AND name = coalesce(OLD.name, ''));\n"
    "  INSERT INTO _entry_parties_changed (business_id, party_id, name) SELECT NEW.business_id, coalesce(NEW.id, ''), coalesce(NEW.name, '') WHERE NOT EXISTS (SELECT 1 FROM _entry_parties_changed WHERE business_id = NEW.business_id AND party_id = coalesce(NEW.id, '') AND name = coalesce(NEW.name, ''));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_parties_customers_delete AFTER DELETE ON customers BEGIN\n"
    "  INSERT INTO _entry_parties_changed (business_id, party_id, name) SELECT OLD.business_id, coalesce(OLD.id, ''), coalesce(OLD.name, '') WHERE NOT EXISTS (SELECT 1 FROM _entry_parties_changed WHERE business_id = OLD.business_id AND party_id = coalesce(OLD.id, '') AND name = coalesce(OLD.name, ''));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_parties_suppliers_insert AFTER INSERT ON suppliers BEGIN\n"
    "  INSERT INTO _entry_parties_changed (business_id, party_id, name) SELECT NEW.business_id, coalesce(NEW.id, ''), coalesce(NEW.name, '') WHERE NOT EXISTS (SELECT 1 FROM _entry_parties_changed WHERE business_id = NEW.business_id AND party_id = coalesce(NEW.id, '') AND name = coalesce(NEW.name, ''));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_parties_suppliers_edit AFTER UPDATE ON suppliers\n"
    "  WHEN OLD.id IS NOT NEW.id OR OLD.business_id IS NOT NEW.business_id OR OLD.name IS NOT NEW.name OR (coalesce(OLD._sync_status, '') = 'pending_delete') IS NOT (coalesce(NEW._sync_status, '') = 'pending_delete')\n"
    "BEGIN\n"
    "  INSERT INTO _entry_parties_changed (business_id, party_id, name) SELECT OLD.business_id, coalesce(OLD.id, ''), coalesce(OLD.name, '') WHERE NOT EXISTS (SELECT 1 FROM _entry_parties_changed WHERE business_id = OLD.business_id AND party_id = coalesce(OLD.id, '') AND name = coalesce(OLD.name, ''));\n"
    "  INSERT INTO _entry_parties_changed (business_id, party_id, name) SELECT NEW.business_id, coalesce(NEW.id, ''), coalesce(NEW.name, '') WHERE NOT EXISTS (SELECT 1 FROM _entry_parties_changed WHERE business_id = NEW.business_id AND party_id = coalesce(NEW.id, '') AND name = coalesce(NEW.name, ''));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_parties_suppliers_delete AFTER DELETE ON suppliers BEGIN\n"
    "  INSERT INTO _entry_parties_changed (business_id, party_id, name) SELECT OLD.business_id, coalesce(OLD.id, ''), coalesce(OLD.name, '') WHERE NOT EXISTS (SELECT 1 FROM _entry_parties_changed WHERE business_id = OLD.business_id AND party_id = coalesce(OLD.id, '') AND name = coalesce(OLD.name, ''));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_parties_bank_accounts_insert AFTER INSERT ON bank_accounts BEGIN\n"
    "  INSERT INTO _entry_parties_changed (business_id, party_id, name) SELECT NEW.business_id, coalesce(NEW.id, ''), coalesce(NEW.bank_name, '') WHERE NOT EXISTS (SELECT 1 FROM _entry_parties_changed WHERE business_id = NEW.business_id AND party_id = coalesce(NEW.id, '') AND name = coalesce(NEW.bank_name, ''));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_parties_bank_accounts_edit AFTER UPDATE ON bank_accounts\n"
    "  WHEN OLD.id IS NOT NEW.id OR OLD.business_id IS NOT NEW.business_id OR OLD.bank_name IS NOT NEW.bank_name OR (coalesce(OLD._sync_status, '') = 'pending_delete') IS NOT (coalesce(NEW._sync_status, '') = 'pending_delete')\n"
    "BEGIN\n"
    "  INSERT INTO _entry_parties_changed (business_id, party_id, name) SELECT OLD.business_id, coalesce(OLD.id, ''), coalesce(OLD.bank_name, '') WHERE NOT EXISTS (SELECT 1 FROM _entry_parties_changed WHERE business_id = OLD.business_id AND party_id = coalesce(OLD.id, '') AND name = coalesce(OLD.bank_name, ''));\n"
    "  INSERT INTO _entry_parties_changed (business_id, party_id, name) SELECT NEW.business_id, coalesce(NEW.id, ''), coalesce(NEW.bank_name, '') WHERE NOT EXISTS (SELECT 1 FROM _entry_parties_changed WHERE business_id = NEW.business_id AND party_id = coalesce(NEW.id, '') AND name = coalesce(NEW.bank_name, ''));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_parties_bank_accounts_delete AFTER DELETE ON bank_accounts BEGIN\n"
    "  INSERT INTO _entry_parties_changed (business_id, party_id, name) SELECT OLD.business_id, coalesce(OLD.id, ''), coalesce(OLD.bank_name, '') WHERE NOT EXISTS (SELECT 1 FROM _entry_parties_changed WHERE business_id = OLD.business_id AND party_id = coalesce(OLD.id, '') AND name = coalesce(OLD.bank_name, ''));\n"
    "END;\n"
},
        // The entries whose decision is due again.
        {QStringLiteral("_entry_links_changed"),
    "CREATE TABLE IF NOT EXISTS _entry_links_changed (\n"
    "  business_id TEXT NOT NULL,\n"
    "  id TEXT NOT NULL,\n"
    "  PRIMARY KEY (business_id, id)\n"
    ") WITHOUT ROWID;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_links_transactions_insert AFTER INSERT ON transactions BEGIN\n"
    "  INSERT INTO _entry_links_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NOT EXISTS (SELECT 1 FROM _entry_links_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_links_transactions_edit AFTER UPDATE ON transactions\n"
    "  WHEN OLD.id IS NOT NEW.id OR OLD.business_id IS NOT NEW.business_id OR OLD.customer_id IS NOT NEW.customer_id OR OLD.supplier_id IS NOT NEW.supplier_id OR OLD.amount IS NOT NEW.amount OR OLD.type IS NOT NEW.type OR OLD.sub_type IS NOT NEW.sub_type OR OLD.payment_method IS NOT NEW.payment_method OR OLD.notes IS NOT NEW.notes OR OLD.description IS NOT NEW.description OR OLD.transaction_date IS NOT NEW.transaction_date OR OLD.created_at IS NOT NEW.created_at OR (coalesce(OLD._sync_status, '') = 'pending_delete') IS NOT (coalesce(NEW._sync_status, '') = 'pending_delete')\n"
    "BEGIN\n"
    "  INSERT INTO _entry_links_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE NOT EXISTS (SELECT 1 FROM _entry_links_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "  INSERT INTO _entry_links_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NOT EXISTS (SELECT 1 FROM _entry_links_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_links_transactions_delete AFTER DELETE ON transactions BEGIN\n"
    "  INSERT INTO _entry_links_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE NOT EXISTS (SELECT 1 FROM _entry_links_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_links_cash_entries_insert AFTER INSERT ON cash_entries BEGIN\n"
    "  INSERT INTO _entry_links_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NOT EXISTS (SELECT 1 FROM _entry_links_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_links_cash_entries_edit AFTER UPDATE ON cash_entries\n"
    "  WHEN OLD.id IS NOT NEW.id OR OLD.business_id IS NOT NEW.business_id OR OLD.direction IS NOT NEW.direction OR OLD.amount IS NOT NEW.amount OR OLD.category IS NOT NEW.category OR OLD.party_type IS NOT NEW.party_type OR OLD.party_id IS NOT NEW.party_id OR OLD.description IS NOT NEW.description OR OLD.entry_date IS NOT NEW.entry_date OR OLD.created_at IS NOT NEW.created_at OR (coalesce(OLD._sync_status, '') = 'pending_delete') IS NOT (coalesce(NEW._sync_status, '') = 'pending_delete')\n"
    "BEGIN\n"
    "  INSERT INTO _entry_links_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE NOT EXISTS (SELECT 1 FROM _entry_links_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "  INSERT INTO _entry_links_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NOT EXISTS (SELECT 1 FROM _entry_links_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_links_cash_entries_delete AFTER DELETE ON cash_entries BEGIN\n"
    "  INSERT INTO _entry_links_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE NOT EXISTS (SELECT 1 FROM _entry_links_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_links_expense_entries_insert AFTER INSERT ON expense_entries BEGIN\n"
    "  INSERT INTO _entry_links_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NOT EXISTS (SELECT 1 FROM _entry_links_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_links_expense_entries_edit AFTER UPDATE ON expense_entries\n"
    "  WHEN OLD.id IS NOT NEW.id OR OLD.business_id IS NOT NEW.business_id OR OLD.amount IS NOT NEW.amount OR OLD.description IS NOT NEW.description OR OLD.category IS NOT NEW.category OR OLD.expense_date IS NOT NEW.expense_date OR OLD.created_at IS NOT NEW.created_at OR (coalesce(OLD._sync_status, '') = 'pending_delete') IS NOT (coalesce(NEW._sync_status, '') = 'pending_delete')\n"
    "BEGIN\n"
    "  INSERT INTO _entry_links_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE NOT EXISTS (SELECT 1 FROM _entry_links_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "  INSERT INTO _entry_links_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NOT EXISTS (SELECT 1 FROM _entry_links_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _entry_links_expense_entries_delete AFTER DELETE ON expense_entries BEGIN\n"
    "  INSERT INTO _entry_links_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE NOT EXISTS (SELECT 1 FROM _entry_links_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "END;\n"
},
        // The till's rows, one per cash-book row or ledger entry that passed the till, with the
        // local day, direction, money and category the cash book reads, so its figures and day rows
        // are one indexed pass. Rows are decided by the till's own SQL when the cash book reads;
        // plain-SQL triggers note what it must decide again, so any connection that writes keeps
        // the table right. Never sent.
        {QStringLiteral("_till_rows"),
    "CREATE TABLE IF NOT EXISTS _till_rows (\n"
    "  business_id TEXT NOT NULL,\n"
    "  src INTEGER NOT NULL,\n"
    "  id TEXT NOT NULL,\n"
    "  at TEXT,\n"
    "  day TEXT,\n"
    "  got INTEGER,\n"
    "  paisas INTEGER,\n"
    "  category TEXT,\n"
    "  created TEXT,\n"
    "  PRIMARY KEY (business_id, src, id)\n"
    ") WITHOUT ROWID\n"},
        // How far the business's till rows are filled (src and id of the last row taken), and the
        // rule and time zone they were decided by: another decides every row again.
        {QStringLiteral("_till_rows_filled"),
    "CREATE TABLE IF NOT EXISTS _till_rows_filled (\n"
    "  business_id TEXT PRIMARY KEY,\n"
    "  decided_by TEXT NOT NULL,\n"
    "  src INTEGER NOT NULL,\n"
    "  last_id TEXT NOT NULL,\n"
    "  done INTEGER NOT NULL\n"
    ")\n"},
        // The ids whose till rows are due again (a cash-book row and a ledger entry of one id are
        // decided together: the row hides the entry).
        {QStringLiteral("_till_rows_changed"),
    "CREATE TABLE IF NOT EXISTS _till_rows_changed (\n"
    "  business_id TEXT NOT NULL,\n"
    "  id TEXT NOT NULL,\n"
    "  PRIMARY KEY (business_id, id)\n"
    ") WITHOUT ROWID;\n"
    "CREATE TRIGGER IF NOT EXISTS _till_rows_cash_entries_insert AFTER INSERT ON cash_entries BEGIN\n"
    "  INSERT INTO _till_rows_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NEW.id IS NOT NULL AND NEW.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_rows_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _till_rows_cash_entries_edit AFTER UPDATE ON cash_entries BEGIN\n"
    "  INSERT INTO _till_rows_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE OLD.id IS NOT NULL AND OLD.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_rows_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "  INSERT INTO _till_rows_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NEW.id IS NOT NULL AND NEW.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_rows_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _till_rows_cash_entries_delete AFTER DELETE ON cash_entries BEGIN\n"
    "  INSERT INTO _till_rows_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE OLD.id IS NOT NULL AND OLD.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_rows_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _till_rows_transactions_insert AFTER INSERT ON transactions BEGIN\n"
    "  INSERT INTO _till_rows_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NEW.id IS NOT NULL AND NEW.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_rows_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _till_rows_transactions_edit AFTER UPDATE ON transactions BEGIN\n"
    "  INSERT INTO _till_rows_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE OLD.id IS NOT NULL AND OLD.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_rows_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "  INSERT INTO _till_rows_changed (business_id, id) SELECT NEW.business_id, NEW.id WHERE NEW.id IS NOT NULL AND NEW.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_rows_changed WHERE business_id = NEW.business_id AND id = NEW.id);\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _till_rows_transactions_delete AFTER DELETE ON transactions BEGIN\n"
    "  INSERT INTO _till_rows_changed (business_id, id) SELECT OLD.business_id, OLD.id WHERE OLD.id IS NOT NULL AND OLD.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_rows_changed WHERE business_id = OLD.business_id AND id = OLD.id);\n"
    "END;\n"
},
        // A customer or supplier (kind "c" or "s" and its id) whose name the till's categories show,
        // or a bank account's folded name (kind "b"), whose rows the bank rule decides again.
        {QStringLiteral("_till_parties_changed"),
    "CREATE TABLE IF NOT EXISTS _till_parties_changed (\n"
    "  business_id TEXT NOT NULL,\n"
    "  kind TEXT NOT NULL,\n"
    "  key TEXT NOT NULL,\n"
    "  PRIMARY KEY (business_id, kind, key)\n"
    ") WITHOUT ROWID;\n"
    "CREATE TRIGGER IF NOT EXISTS _till_parties_customers_insert AFTER INSERT ON customers BEGIN\n"
    "  INSERT INTO _till_parties_changed (business_id, kind, key) SELECT NEW.business_id, 'c', coalesce(NEW.id, '') WHERE NEW.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_parties_changed WHERE business_id = NEW.business_id AND kind = 'c' AND key = coalesce(NEW.id, ''));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _till_parties_customers_edit AFTER UPDATE ON customers\n"
    "  WHEN OLD.id IS NOT NEW.id OR OLD.business_id IS NOT NEW.business_id OR OLD.name IS NOT NEW.name OR (coalesce(OLD._sync_status, '') = 'pending_delete') IS NOT (coalesce(NEW._sync_status, '') = 'pending_delete')\n"
    "BEGIN\n"
    "  INSERT INTO _till_parties_changed (business_id, kind, key) SELECT OLD.business_id, 'c', coalesce(OLD.id, '') WHERE OLD.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_parties_changed WHERE business_id = OLD.business_id AND kind = 'c' AND key = coalesce(OLD.id, ''));\n"
    "  INSERT INTO _till_parties_changed (business_id, kind, key) SELECT NEW.business_id, 'c', coalesce(NEW.id, '') WHERE NEW.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_parties_changed WHERE business_id = NEW.business_id AND kind = 'c' AND key = coalesce(NEW.id, ''));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _till_parties_customers_delete AFTER DELETE ON customers BEGIN\n"
    "  INSERT INTO _till_parties_changed (business_id, kind, key) SELECT OLD.business_id, 'c', coalesce(OLD.id, '') WHERE OLD.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_parties_changed WHERE business_id = OLD.business_id AND kind = 'c' AND key = coalesce(OLD.id, ''));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _till_parties_suppliers_insert AFTER INSERT ON suppliers BEGIN\n"
    "  INSERT INTO _till_parties_changed (business_id, kind, key) SELECT NEW.business_id, 's', coalesce(NEW.id, '') WHERE NEW.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_parties_changed WHERE business_id = NEW.business_id AND kind = 's' AND key = coalesce(NEW.id, ''));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _till_parties_suppliers_edit AFTER UPDATE ON suppliers\n"
    "  WHEN OLD.id IS NOT NEW.id OR OLD.business_id IS NOT NEW.business_id OR OLD.name IS NOT NEW.name OR (coalesce(OLD._sync_status, '') = 'pending_delete') IS NOT (coalesce(NEW._sync_status, '') = 'pending_delete')\n"
    "BEGIN\n"
    "  INSERT INTO _till_parties_changed (business_id, kind, key) SELECT OLD.business_id, 's', coalesce(OLD.id, '') WHERE OLD.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_parties_changed WHERE business_id = OLD.business_id AND kind = 's' AND key = coalesce(OLD.id, ''));\n"
    "  INSERT INTO _till_parties_changed (business_id, kind, key) SELECT NEW.business_id, 's', coalesce(NEW.id, '') WHERE NEW.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_parties_changed WHERE business_id = NEW.business_id AND kind = 's' AND key = coalesce(NEW.id, ''));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _till_parties_suppliers_delete AFTER DELETE ON suppliers BEGIN\n"
    "  INSERT INTO _till_parties_changed (business_id, kind, key) SELECT OLD.business_id, 's', coalesce(OLD.id, '') WHERE OLD.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_parties_changed WHERE business_id = OLD.business_id AND kind = 's' AND key = coalesce(OLD.id, ''));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _till_parties_bank_accounts_insert AFTER INSERT ON bank_accounts BEGIN\n"
    "  INSERT INTO _till_parties_changed (business_id, kind, key) SELECT NEW.business_id, 'b', lower(trim(coalesce(NEW.bank_name, ''))) WHERE NEW.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_parties_changed WHERE business_id = NEW.business_id AND kind = 'b' AND key = lower(trim(coalesce(NEW.bank_name, ''))));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _till_parties_bank_accounts_edit AFTER UPDATE ON bank_accounts\n"
    "  WHEN OLD.id IS NOT NEW.id OR OLD.business_id IS NOT NEW.business_id OR OLD.bank_name IS NOT NEW.bank_name OR (coalesce(OLD._sync_status, '') = 'pending_delete') IS NOT (coalesce(NEW._sync_status, '') = 'pending_delete')\n"
    "BEGIN\n"
    "  INSERT INTO _till_parties_changed (business_id, kind, key) SELECT OLD.business_id, 'b', lower(trim(coalesce(OLD.bank_name, ''))) WHERE OLD.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_parties_changed WHERE business_id = OLD.business_id AND kind = 'b' AND key = lower(trim(coalesce(OLD.bank_name, ''))));\n"
    "  INSERT INTO _till_parties_changed (business_id, kind, key) SELECT NEW.business_id, 'b', lower(trim(coalesce(NEW.bank_name, ''))) WHERE NEW.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_parties_changed WHERE business_id = NEW.business_id AND kind = 'b' AND key = lower(trim(coalesce(NEW.bank_name, ''))));\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _till_parties_bank_accounts_delete AFTER DELETE ON bank_accounts BEGIN\n"
    "  INSERT INTO _till_parties_changed (business_id, kind, key) SELECT OLD.business_id, 'b', lower(trim(coalesce(OLD.bank_name, ''))) WHERE OLD.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM _till_parties_changed WHERE business_id = OLD.business_id AND kind = 'b' AND key = lower(trim(coalesce(OLD.bank_name, ''))));\n"
    "END;\n"
},
        // The cash-book rows whose bill file is kept whole in the row on this PC (a data address)
        // until it uploads, so asking whether a row waits for its upload never reads a file of
        // megabytes. Kept by triggers; filled once from the rows of a file made before it, the row
        // of the empty id saying that fill is done (the fill's one-row guard comes first, so a
        // later open visits no cash-book row). Never sent.
        {QStringLiteral("_cash_files_kept"),
    "CREATE TABLE IF NOT EXISTS _cash_files_kept (\n"
    "  id TEXT PRIMARY KEY\n"
    ") WITHOUT ROWID;\n"
    "INSERT OR IGNORE INTO _cash_files_kept (id) SELECT e.id FROM (SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM _cash_files_kept WHERE id = '')) AS due CROSS JOIN cash_entries e WHERE e.id IS NOT NULL AND substr(e.attachment_url, 1, 5) = 'data:';\n"
    "INSERT OR IGNORE INTO _cash_files_kept (id) VALUES ('');\n"
    "CREATE TRIGGER IF NOT EXISTS _cash_files_kept_insert AFTER INSERT ON cash_entries BEGIN\n"
    "  DELETE FROM _cash_files_kept WHERE id = NEW.id;\n"
    "  INSERT OR IGNORE INTO _cash_files_kept (id) SELECT NEW.id WHERE NEW.id IS NOT NULL AND substr(NEW.attachment_url, 1, 5) = 'data:';\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _cash_files_kept_edit AFTER UPDATE OF id, attachment_url ON cash_entries BEGIN\n"
    "  DELETE FROM _cash_files_kept WHERE id = OLD.id;\n"
    "  INSERT OR IGNORE INTO _cash_files_kept (id) SELECT NEW.id WHERE NEW.id IS NOT NULL AND substr(NEW.attachment_url, 1, 5) = 'data:';\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _cash_files_kept_delete AFTER DELETE ON cash_entries BEGIN\n"
    "  DELETE FROM _cash_files_kept WHERE id = OLD.id;\n"
    "END;\n"
},
        {QStringLiteral("_expense_mirror_waiting"),
    "CREATE TABLE IF NOT EXISTS _expense_mirror_waiting (\n"
    "  business_id TEXT NOT NULL,\n"
    "  table_name TEXT NOT NULL,\n"
    "  id TEXT NOT NULL,\n"
    "  PRIMARY KEY (business_id, table_name, id)\n"
    ") WITHOUT ROWID\n"},
        // The installment plans deleted on this PC or named deleted by the mirror document: no
        // later read brings one back. Never sent. went_out: the id may have left this PC in a
        // mirror document.
        {QStringLiteral("installment_deleted_ids"),
    "CREATE TABLE IF NOT EXISTS installment_deleted_ids (\n"
    "  business_id TEXT NOT NULL,\n"
    "  plan_id TEXT NOT NULL,\n"
    "  deleted_at TEXT NOT NULL,\n"
    "  went_out INTEGER NOT NULL DEFAULT 1,\n"
    "  PRIMARY KEY (business_id, plan_id)\n"
    ") WITHOUT ROWID\n"},
        {QStringLiteral("recycle_bin_items"),
    "CREATE TABLE IF NOT EXISTS recycle_bin_items (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  entity_type TEXT NOT NULL,\n"
    "  module_category TEXT,\n"
    "  title TEXT,\n"
    "  amount_or_details TEXT,\n"
    "  deleted_at TEXT NOT NULL,\n"
    "  original_data TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
        {QStringLiteral("barcode_settings"),
    "CREATE TABLE IF NOT EXISTS barcode_settings (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  default_symbology TEXT DEFAULT 'CODE128',\n"
    "  preset_name TEXT DEFAULT '50x30_thermal',\n"
    "  page_mode TEXT DEFAULT 'thermal_roll',\n"
    "  label_width_mm REAL DEFAULT 50.0,\n"
    "  label_height_mm REAL DEFAULT 30.0,\n"
    "  columns_count INTEGER DEFAULT 1,\n"
    "  horizontal_gap_mm REAL DEFAULT 2.0,\n"
    "  vertical_gap_mm REAL DEFAULT 2.0,\n"
    "  page_margin_mm REAL DEFAULT 4.0,\n"
    "  barcode_height_mm REAL DEFAULT 12.0,\n"
    "  font_size_pt REAL DEFAULT 8.0,\n"
    "  show_business_name INTEGER DEFAULT 1,\n"
    "  show_item_name INTEGER DEFAULT 1,\n"
    "  show_price INTEGER DEFAULT 1,\n"
    "  price_prefix TEXT DEFAULT 'Rs. ',\n"
    "  show_wholesale_price INTEGER DEFAULT 0,\n"
    "  show_item_code INTEGER DEFAULT 1,\n"
    "  show_barcode_digits INTEGER DEFAULT 1,\n"
    "  show_category INTEGER DEFAULT 0,\n"
    "  show_brand INTEGER DEFAULT 0,\n"
    "  show_unit INTEGER DEFAULT 0,\n"
    "  show_rack INTEGER DEFAULT 0,\n"
    "  custom_line_1 TEXT,\n"
    "  custom_line_2 TEXT,\n"
    "  updated_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n"},
    };
    // The map is handed out by const reference, so a lookup copies one text and not the whole
    // schema. The reference stays good after the call because the map is static.
    return t;
}

// Maps each index's name to its one CREATE INDEX statement. The key and the name inside the text
// are written apart and must agree, or a caller asking by name makes an index called something
// else. The indexed table and its columns have to exist first, those of the kept tables
// (_ledger_groups, _entry_links, _till_rows) included. idx_vouchers_number is the only unique one:
// it refuses a second voucher with the same number in a business, and it cannot be made over rows
// that already repeat one. idx_invoices_number lets bill numbers repeat.
const QHash<QString, QByteArray>& indexes()
{
    // SQLite uses an index on an expression only for a query that writes the same expression, and
    // a partial index only when the query's own condition implies the index's WHERE. A change to
    // lower(trim(invoice_number)) or to a WHERE here must go with the queries, or they fall back
    // to reading more rows without any error. In LIKE the underscore stands for any one character,
    // so 'pending_%' takes 'pending_delete' but not a bare 'pending', 'synced' or NULL. Column
    // order matters too: with business_id and status fixed, idx_invoices_status yields bills
    // already ordered by created_at.
    static const QHash<QString, QByteArray> i{
        {QStringLiteral("idx_fbr_settings_biz"), "CREATE INDEX IF NOT EXISTS idx_fbr_settings_biz ON fbr_settings(business_id)"},
        {QStringLiteral("idx_fbr_audit_biz"), "CREATE INDEX IF NOT EXISTS idx_fbr_audit_biz ON fbr_audit_logs(business_id)"},
        {QStringLiteral("idx_fbr_audit_date"), "CREATE INDEX IF NOT EXISTS idx_fbr_audit_date ON fbr_audit_logs(business_id, created_at)"},
        {QStringLiteral("idx_customers_business"), "CREATE INDEX IF NOT EXISTS idx_customers_business ON customers(business_id)"},
        {QStringLiteral("idx_suppliers_business"), "CREATE INDEX IF NOT EXISTS idx_suppliers_business ON suppliers(business_id)"},
        {QStringLiteral("idx_transactions_business"), "CREATE INDEX IF NOT EXISTS idx_transactions_business ON transactions(business_id)"},
        {QStringLiteral("idx_transactions_customer"), "CREATE INDEX IF NOT EXISTS idx_transactions_customer ON transactions(customer_id)"},
        {QStringLiteral("idx_transactions_supplier"), "CREATE INDEX IF NOT EXISTS idx_transactions_supplier ON transactions(supplier_id)"},
        {QStringLiteral("idx_cash_entries_business"), "CREATE INDEX IF NOT EXISTS idx_cash_entries_business ON cash_entries(business_id)"},
        {QStringLiteral("idx_expenses_business"), "CREATE INDEX IF NOT EXISTS idx_expenses_business ON expenses(business_id)"},
        {QStringLiteral("idx_expense_accounts_business"), "CREATE INDEX IF NOT EXISTS idx_expense_accounts_business ON expense_accounts(business_id)"},
        {QStringLiteral("idx_expense_entries_account"), "CREATE INDEX IF NOT EXISTS idx_expense_entries_account ON expense_entries(expense_account_id)"},
        {QStringLiteral("idx_products_business"), "CREATE INDEX IF NOT EXISTS idx_products_business ON products(business_id)"},
        {QStringLiteral("idx_invoices_business"), "CREATE INDEX IF NOT EXISTS idx_invoices_business ON invoices(business_id)"},
        {QStringLiteral("idx_installments_business"), "CREATE INDEX IF NOT EXISTS idx_installments_business ON installments(business_id)"},
        // A new receipt number is checked against the business's own inside the payment's write.
        {QStringLiteral("idx_installment_payments_receipt"),
         "CREATE INDEX IF NOT EXISTS idx_installment_payments_receipt ON installment_payments(business_id, receipt_number)"},
        // The plans of a business newest first, walked in order rather than sorted; descending, so
        // plans made at the same instant come in the order they were stored, as a sort gave them.
        {QStringLiteral("idx_installments_created"),
         "CREATE INDEX IF NOT EXISTS idx_installments_created ON installments(business_id, created_at DESC)"},
        {QStringLiteral("idx_reminders_business"), "CREATE INDEX IF NOT EXISTS idx_reminders_business ON reminders(business_id)"},
        {QStringLiteral("idx_bank_accounts_business"), "CREATE INDEX IF NOT EXISTS idx_bank_accounts_business ON bank_accounts(business_id)"},
        {QStringLiteral("idx_staff_business"), "CREATE INDEX IF NOT EXISTS idx_staff_business ON staff_accounts(business_id)"},
        {QStringLiteral("idx_attendance_biz_date"), "CREATE INDEX IF NOT EXISTS idx_attendance_biz_date ON staff_attendance(business_id, date)"},
        {QStringLiteral("idx_attendance_staff"), "CREATE INDEX IF NOT EXISTS idx_attendance_staff ON staff_attendance(staff_id)"},
        // The payments of a business newest first, as the staff screens list them.
        {QStringLiteral("idx_staff_payments_biz"), "CREATE INDEX IF NOT EXISTS idx_staff_payments_biz ON staff_payments(business_id, payment_date)"},
        {QStringLiteral("idx_custom_categories_business"), "CREATE INDEX IF NOT EXISTS idx_custom_categories_business ON custom_categories(business_id, category_type)"},
        {QStringLiteral("idx_sync_queue_status"), "CREATE INDEX IF NOT EXISTS idx_sync_queue_status ON _sync_queue(status)"},
        {QStringLiteral("idx_products_barcode"), "CREATE INDEX IF NOT EXISTS idx_products_barcode ON products(business_id, barcode)"},
        {QStringLiteral("idx_products_sku"), "CREATE INDEX IF NOT EXISTS idx_products_sku ON products(business_id, sku)"},
        {QStringLiteral("idx_item_attributes_biz_type"), "CREATE INDEX IF NOT EXISTS idx_item_attributes_biz_type ON item_attributes(business_id, attr_type)"},
        {QStringLiteral("idx_pos_held_bills_biz"), "CREATE INDEX IF NOT EXISTS idx_pos_held_bills_biz ON pos_held_bills(business_id)"},
        {QStringLiteral("idx_recycle_bin_biz"), "CREATE INDEX IF NOT EXISTS idx_recycle_bin_biz ON recycle_bin_items(business_id, deleted_at)"},
        {QStringLiteral("idx_pos_shifts_biz"), "CREATE INDEX IF NOT EXISTS idx_pos_shifts_biz ON pos_shifts(business_id, status)"},
        {QStringLiteral("idx_vouchers_biz"), "CREATE INDEX IF NOT EXISTS idx_vouchers_biz ON vouchers(business_id)"},
        {QStringLiteral("idx_vouchers_type"), "CREATE INDEX IF NOT EXISTS idx_vouchers_type ON vouchers(business_id, voucher_type)"},
        {QStringLiteral("idx_vouchers_date"), "CREATE INDEX IF NOT EXISTS idx_vouchers_date ON vouchers(business_id, voucher_date)"},
        {QStringLiteral("idx_vouchers_status"), "CREATE INDEX IF NOT EXISTS idx_vouchers_status ON vouchers(business_id, status)"},
        {QStringLiteral("idx_vouchers_invoice"), "CREATE INDEX IF NOT EXISTS idx_vouchers_invoice ON vouchers(invoice_id)"},
        {QStringLiteral("idx_vouchers_entry"), "CREATE INDEX IF NOT EXISTS idx_vouchers_entry ON vouchers(entry_id)"},
        {QStringLiteral("idx_voucher_items_v"), "CREATE INDEX IF NOT EXISTS idx_voucher_items_v ON voucher_items(voucher_id)"},
        {QStringLiteral("idx_voucher_entries_v"), "CREATE INDEX IF NOT EXISTS idx_voucher_entries_v ON voucher_entries(voucher_id)"},
        {QStringLiteral("idx_voucher_entries_acc"), "CREATE INDEX IF NOT EXISTS idx_voucher_entries_acc ON voucher_entries(business_id, account_id)"},
        {QStringLiteral("idx_voucher_audit_v"), "CREATE INDEX IF NOT EXISTS idx_voucher_audit_v ON voucher_audit_logs(voucher_id)"},
        {QStringLiteral("idx_vouchers_number"), "CREATE UNIQUE INDEX IF NOT EXISTS idx_vouchers_number ON vouchers(business_id, voucher_number)"},
        {QStringLiteral("idx_invoices_number"), "CREATE INDEX IF NOT EXISTS idx_invoices_number ON invoices(business_id, invoice_number)"},
        {QStringLiteral("idx_invoice_items_invoice"), "CREATE INDEX IF NOT EXISTS idx_invoice_items_invoice ON invoice_items(invoice_id, sort_order)"},
        {QStringLiteral("idx_invoices_created"), "CREATE INDEX IF NOT EXISTS idx_invoices_created ON invoices(business_id, created_at)"},
        {QStringLiteral("idx_invoices_status"), "CREATE INDEX IF NOT EXISTS idx_invoices_status ON invoices(business_id, status, created_at)"},
        {QStringLiteral("idx_invoices_customer"), "CREATE INDEX IF NOT EXISTS idx_invoices_customer ON invoices(business_id, customer_id, created_at)"},
        {QStringLiteral("idx_invoices_fbr"), "CREATE INDEX IF NOT EXISTS idx_invoices_fbr ON invoices(business_id, fbr_status)"},
        // The bill book's pages and counts: the live bills of a business, newest first.
        {QStringLiteral("idx_invoices_live"),
         "CREATE INDEX IF NOT EXISTS idx_invoices_live ON invoices(business_id, (coalesce(_sync_status, '') <> 'pending_delete'), created_at)"},
        // A scanned or typed bill number is compared ignoring case and surrounding blanks.
        {QStringLiteral("idx_invoices_number_key"),
         "CREATE INDEX IF NOT EXISTS idx_invoices_number_key ON invoices(business_id, lower(trim(invoice_number)))"},
        // A shift's bills by the shift they name, padded ids as well.
        {QStringLiteral("idx_invoices_shift"), "CREATE INDEX IF NOT EXISTS idx_invoices_shift ON invoices(business_id, trim(shift_id))"},
        {QStringLiteral("idx_products_name"), "CREATE INDEX IF NOT EXISTS idx_products_name ON products(business_id, name)"},
        {QStringLiteral("idx_products_category"), "CREATE INDEX IF NOT EXISTS idx_products_category ON products(business_id, category_name, name)"},
        {QStringLiteral("idx_transactions_date"), "CREATE INDEX IF NOT EXISTS idx_transactions_date ON transactions(business_id, transaction_date)"},
        {QStringLiteral("idx_transactions_biz_customer"), "CREATE INDEX IF NOT EXISTS idx_transactions_biz_customer ON transactions(business_id, customer_id)"},
        {QStringLiteral("idx_transactions_biz_supplier"), "CREATE INDEX IF NOT EXISTS idx_transactions_biz_supplier ON transactions(business_id, supplier_id)"},
        // The ledger's rows without a party (blank ids name none), few in any book: the income
        // statement reads them one by one where it sums the others.
        {QStringLiteral("idx_transactions_partyless"),
         "CREATE INDEX IF NOT EXISTS idx_transactions_partyless ON transactions(business_id, transaction_date) WHERE "
         "trim(coalesce(customer_id, ''), char(32, 9, 10, 11, 12, 13)) = '' AND trim(coalesce(supplier_id, ''), char(32, 9, 10, 11, 12, 13)) = ''"},
        {QStringLiteral("idx_transactions_voucher"), "CREATE INDEX IF NOT EXISTS idx_transactions_voucher ON transactions(voucher_id)"},
        {QStringLiteral("idx_cash_entries_date"), "CREATE INDEX IF NOT EXISTS idx_cash_entries_date ON cash_entries(business_id, entry_date)"},
        {QStringLiteral("idx_cash_entries_party"), "CREATE INDEX IF NOT EXISTS idx_cash_entries_party ON cash_entries(business_id, party_id)"},
        // A bank's statement finds the rows naming the bank only in their category by its start.
        {QStringLiteral("idx_cash_entries_category"), "CREATE INDEX IF NOT EXISTS idx_cash_entries_category ON cash_entries(business_id, category COLLATE NOCASE)"},
        {QStringLiteral("idx_expense_entries_date"), "CREATE INDEX IF NOT EXISTS idx_expense_entries_date ON expense_entries(business_id, expense_date)"},
        // An account's figures and entries in the expense book.
        {QStringLiteral("idx_expense_entries_book"),
         "CREATE INDEX IF NOT EXISTS idx_expense_entries_book ON expense_entries(business_id, expense_account_id, expense_date)"},
        {QStringLiteral("idx_ledger_groups_key"), "CREATE INDEX IF NOT EXISTS idx_ledger_groups_key ON _ledger_groups(business_id, part, k1, k2, k3)"},
        // A party's feed finds the entries of its groups.
        {QStringLiteral("idx_entry_links_at"), "CREATE INDEX IF NOT EXISTS idx_entry_links_at ON _entry_links(business_id, at_ms, got, paisas, has_customer, has_supplier, link_kind, bank_notes, party_key, owed)"},
        // The all-entries list's pages in its order, and the balance of the rows above a page.
        {QStringLiteral("idx_entry_links_order"), "CREATE INDEX IF NOT EXISTS idx_entry_links_order ON _entry_links(business_id, at_ms DESC, created_ms, part DESC, id DESC, got, paisas, has_customer, has_supplier, link_kind, bank_notes)"},
        // The list's figures in one pass: each party's entries side by side, netted as they come.
        {QStringLiteral("idx_entry_links_party"), "CREATE INDEX IF NOT EXISTS idx_entry_links_party ON _entry_links(business_id, party_key, owed, got, paisas, at_ms, has_customer, has_supplier, link_kind, bank_notes)"},
        // The till's day rows and its newest rows.
        {QStringLiteral("idx_till_rows_day"), "CREATE INDEX IF NOT EXISTS idx_till_rows_day ON _till_rows(business_id, day, got, paisas, category)"},
        {QStringLiteral("idx_till_rows_at"), "CREATE INDEX IF NOT EXISTS idx_till_rows_at ON _till_rows(business_id, at)"},
        // The groups a read takes one by one: every group but those that name no party by a column
        // or a tag. And the groups a party's whole name decides, found by the name.
        {QStringLiteral("idx_ledger_groups_named"), "CREATE INDEX IF NOT EXISTS idx_ledger_groups_named ON _ledger_groups(business_id) "
         "WHERE NOT (part = 1 AND k1 IS NULL AND k2 IS NULL AND k3 IS NULL)"},
        {QStringLiteral("idx_ledger_groups_description"), "CREATE INDEX IF NOT EXISTS idx_ledger_groups_description ON _ledger_groups(business_id, k5) WHERE k5 IS NOT NULL"},
        {QStringLiteral("idx_ledger_groups_category"), "CREATE INDEX IF NOT EXISTS idx_ledger_groups_category ON _ledger_groups(business_id, k6) WHERE k6 IS NOT NULL"},
        {QStringLiteral("idx_ledger_parts_group"), "CREATE INDEX IF NOT EXISTS idx_ledger_parts_group ON _ledger_parts(group_id)"},
        {QStringLiteral("idx_stock_movements_product"), "CREATE INDEX IF NOT EXISTS idx_stock_movements_product ON stock_movements(business_id, product_id, moved_at)"},
        // A pull's merge leaves the rows with a change of this PC's waiting (remote_merge's
        // pendingRowsSql): found among the few pending rows, not the business's every row.
        {QStringLiteral("idx_cash_entries_pending"), "CREATE INDEX IF NOT EXISTS idx_cash_entries_pending ON cash_entries(business_id) WHERE _sync_status LIKE 'pending_%'"},
        {QStringLiteral("idx_customers_pending"), "CREATE INDEX IF NOT EXISTS idx_customers_pending ON customers(business_id) WHERE _sync_status LIKE 'pending_%'"},
        {QStringLiteral("idx_invoices_pending"), "CREATE INDEX IF NOT EXISTS idx_invoices_pending ON invoices(business_id) WHERE _sync_status LIKE 'pending_%'"},
        {QStringLiteral("idx_invoice_items_pending"), "CREATE INDEX IF NOT EXISTS idx_invoice_items_pending ON invoice_items(invoice_id) WHERE _sync_status LIKE 'pending_%'"},
        {QStringLiteral("idx_products_pending"), "CREATE INDEX IF NOT EXISTS idx_products_pending ON products(business_id) WHERE _sync_status LIKE 'pending_%'"},
        {QStringLiteral("idx_stock_movements_pending"), "CREATE INDEX IF NOT EXISTS idx_stock_movements_pending ON stock_movements(business_id) WHERE _sync_status LIKE 'pending_%'"},
        {QStringLiteral("idx_transactions_pending"), "CREATE INDEX IF NOT EXISTS idx_transactions_pending ON transactions(business_id) WHERE _sync_status LIKE 'pending_%'"},
        {QStringLiteral("idx_vouchers_pending"), "CREATE INDEX IF NOT EXISTS idx_vouchers_pending ON vouchers(business_id) WHERE _sync_status LIKE 'pending_%'"},
        {QStringLiteral("idx_voucher_entries_pending"), "CREATE INDEX IF NOT EXISTS idx_voucher_entries_pending ON voucher_entries(business_id) WHERE _sync_status LIKE 'pending_%'"},
        {QStringLiteral("idx_voucher_items_pending"), "CREATE INDEX IF NOT EXISTS idx_voucher_items_pending ON voucher_items(business_id) WHERE _sync_status LIKE 'pending_%'"},
        {QStringLiteral("idx_staff_attendance_pending"), "CREATE INDEX IF NOT EXISTS idx_staff_attendance_pending ON staff_attendance(business_id) WHERE _sync_status LIKE 'pending_%'"},
        // The history newest first, and its length counted from the index alone: it holds only
        // the movements the history lists, so neither reads the table.
        {QStringLiteral("idx_stock_movements_moved"), "CREATE INDEX IF NOT EXISTS idx_stock_movements_moved ON stock_movements(business_id, moved_at) "
                                                      "WHERE _sync_status IS NULL OR _sync_status != 'pending_delete'"},
    };
    // As with the tables, the static map outlives the call, so the reference may be used at once
    // or kept.
    return i;
}

} // namespace

// Gives an SQL expression, not a value: row is the name or alias the columns are read through,
// such as NEW inside the triggers of billSearch(). Anything else that writes _bill_search has to
// use this same expression, or some bills are indexed by other text than the rest. Each field has
// its own coalesce because || with one NULL would make the whole text NULL. Example, with | for
// char(31): number INV-7, party Ali, no phone, no cashier and a total of 1250.4 give
// INV-7|Ali|||1250||. The total is rounded and cast to an integer first, so it reads 1250 and not
// 1250.0.
QByteArray billSearchDoc(const QByteArray& row)
{
    // A bill's own searched fields; the customer's name and phone, a line's product and the
    // mirror's cashier are looked up apart, so a rename elsewhere needs no rewrite here. Each
    // field is followed by two more letters, so one or two letters anywhere in it begin a trigram.
    return "coalesce(" + row + ".invoice_number, '') || char(31) || coalesce(" + row + ".party_name, '') || char(31) || coalesce(" + row +
           ".party_phone, '') || char(31) || coalesce(" + row + ".cashier_name, '') || char(31) || coalesce(CAST(CAST(round(" + row +
           ".total_amount) AS INTEGER) AS TEXT), '') || char(31, 31)";
}

// The text of one bill line for _bill_line_search, as an SQL expression over the given row name or
// alias. It holds the line's own name and nothing of its product: a line without a name is reached
// through lineUnnamedProduct() instead, so renaming a product leaves these texts as they are.
QByteArray lineSearchDoc(const QByteArray& row)
{
    // The two closing marks do for the last letters what they do in a bill's text. With | for
    // char(31), Tea becomes Tea||, whose trigrams are Tea, ea| and a||, so a search for the single
    // letter a can still be met as the start of a trigram. A NULL name leaves just the two marks,
    // which are too short for any trigram, so such a line has a row in the index that no trigram
    // finds.
    return "coalesce(" + row + ".product_name, '') || char(31, 31)";
}

// Gives the product whose name a line has to borrow, as an SQL expression over the given row name
// or alias, or NULL when the line has a name of its own. billSearch() stores it in
// unnamed_product, and the partial index there holds only the rows where it is not NULL, so the
// lines to look up by product stay a small set. Example: a line named with two spaces and product
// p9 gives p9, a line named Tea gives NULL, and a nameless line without a product gives NULL as
// well.
QByteArray lineUnnamedProduct(const QByteArray& row)
{
    // A CASE without ELSE yields NULL, which is what keeps named lines out of the partial index.
    // trim() with one argument takes off spaces only. The outer brackets let the expression stand
    // inside a longer one or in a select list, as it does in the line trigger.
    return "(CASE WHEN trim(coalesce(" + row + ".product_name, '')) = '' THEN " + row + ".product_id END)";
}

// Gives one script that sets up the text search of bills and their lines: key tables, trigram
// tables, the triggers that keep them and the fill's progress rows. Ids are text while an fts5 row
// is known by an integer rowid, so each key table ties an id to the integer that its text is
// stored under. invoices and invoice_items must exist before the script runs, in their full shape:
// the triggers read party_name, party_phone, cashier_name and product_name, which the reduced
// tables lack. Running it again on a file that has it all changes nothing.
QByteArray billSearch()
{
    // Writes the statements that take a bill out of the search. The argument is SQL to be pasted
    // in, such as NEW.id or OLD.id, not the id itself. For an id that has no key row, or for NULL,
    // both deletes find nothing, so the insert trigger can clear first without asking whether the
    // bill was there. The add that follows relies on it: bill_id is UNIQUE, so adding a bill whose
    // old key row still stood would fail, and with it the write of the bill.
    const auto clearBill = [](const QByteArray& id) -> QByteArray {
        // The text goes before the key, because its rowid is found through the key row. The other
        // way round the subselect would come back empty and the text would stay behind with
        // nothing pointing to it. Its number could then be given out again, as an INTEGER PRIMARY
        // KEY without AUTOINCREMENT takes the highest key plus one: if the removed bill had the
        // highest key, 7, the next bill gets 7 too and would meet the text left there.
        return "  DELETE FROM _bill_search WHERE rowid IN (SELECT key FROM _bill_search_keys WHERE bill_id = " + id + ");\n"
               "  DELETE FROM _bill_search_keys WHERE bill_id = " + id + ";\n";
    };
    // A row without an id (the file does not refuse one) has no text: its write is never refused here.
    const QByteArray addBill = "  INSERT INTO _bill_search_keys (bill_id) SELECT NEW.id WHERE NEW.id IS NOT NULL;\n"
                               "  INSERT INTO _bill_search (rowid, doc) SELECT key, " + billSearchDoc("NEW") +
                               " FROM _bill_search_keys WHERE bill_id = NEW.id;\n";
    // The same for one bill line, by the line's id and not its bill's. The delete trigger on
    // invoices therefore leaves the lines' texts alone; each of them goes when its own
    // invoice_items row is deleted or is written again under the same id.
    const auto clearLine = [](const QByteArray& id) -> QByteArray {
        // Text first, then key, for the same reason as with the bills: the key row is the only way
        // from a line's id to the rowid of its text.
        return "  DELETE FROM _bill_line_search WHERE rowid IN (SELECT key FROM _bill_line_search_keys WHERE line_id = " + id + ");\n"
               "  DELETE FROM _bill_line_search_keys WHERE line_id = " + id + ";\n";
    };
    // Adds a line in two steps: the key row, which settles the integer key, then the text under
    // that key. A line without an id or a bill gets no key row, as both columns are NOT NULL; the
    // second statement then selects nothing and the line itself is still written. bill_id is
    // copied into the key row, so a text that matches leads to its bill without reading
    // invoice_items. Example: line l1 of bill b1 with an empty name and product p9 is kept as
    // (key, l1, b1, p9), with a text of the two marks alone.
    const QByteArray addLine = "  INSERT INTO _bill_line_search_keys (line_id, bill_id, unnamed_product) SELECT NEW.id, NEW.invoice_id, " +
                               lineUnnamedProduct("NEW") + " WHERE NEW.id IS NOT NULL AND NEW.invoice_id IS NOT NULL;\n"
                               "  INSERT INTO _bill_line_search (rowid, doc) SELECT key, " + lineSearchDoc("NEW") +
                               " FROM _bill_line_search_keys WHERE line_id = NEW.id;\n";
    // With detail = 'none' fts5 keeps which rows hold a trigram but not where, so abcd can only be
    // asked for as abc and bcd, which a text with the two apart also meets; hence matches are
    // candidates. UPDATE OF fires when a column is merely named in SET, so the WHEN compares
    // values, with IS NOT to treat NULL as a value. An edit clears both OLD.id and NEW.id in case
    // the id itself changed. In the fill rows done starts as 1 for an empty table and 0 for one
    // with rows; OR IGNORE keeps that progress on later runs.
    return
    // Trigram texts of every bill's own fields and of every line's name, kept by triggers in plain
    // SQL whoever writes the rows (a sale, a pull's merge, a restore). They only narrow a search
    // down to the bills that may hold its text: the page itself is still decided by the bills.
    // A file that held bills before them is filled a batch at a time off the window's thread
    // (_bill_search_fill); until both are filled the search reads the bills themselves.
    "CREATE TABLE IF NOT EXISTS _bill_search_keys (\n"
    "  key INTEGER PRIMARY KEY,\n"
    "  bill_id TEXT NOT NULL UNIQUE\n"
    ");\n"
    "CREATE VIRTUAL TABLE IF NOT EXISTS _bill_search USING fts5(doc, tokenize = 'trigram', detail = 'none');\n"
    "CREATE TABLE IF NOT EXISTS _bill_line_search_keys (\n"
    "  key INTEGER PRIMARY KEY,\n"
    "  line_id TEXT NOT NULL UNIQUE,\n"
    "  bill_id TEXT NOT NULL,\n"
    // A line without a name of its own shows its product's, looked up when searched.
    "  unnamed_product TEXT\n"
    ");\n"
    "CREATE INDEX IF NOT EXISTS idx_bill_line_search_unnamed ON _bill_line_search_keys(unnamed_product) WHERE unnamed_product IS NOT NULL;\n"
    "CREATE VIRTUAL TABLE IF NOT EXISTS _bill_line_search USING fts5(doc, tokenize = 'trigram', detail = 'none');\n"
    // A row replaced by INSERT OR REPLACE may fire no delete trigger: an insert clears its id first.
    "CREATE TRIGGER IF NOT EXISTS _bill_search_insert AFTER INSERT ON invoices BEGIN\n" + clearBill("NEW.id") + addBill + "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _bill_search_edit AFTER UPDATE OF id, invoice_number, party_name, party_phone, cashier_name, total_amount ON invoices\n"
    "  WHEN OLD.id IS NOT NEW.id OR OLD.invoice_number IS NOT NEW.invoice_number OR OLD.party_name IS NOT NEW.party_name"
    " OR OLD.party_phone IS NOT NEW.party_phone OR OLD.cashier_name IS NOT NEW.cashier_name OR OLD.total_amount IS NOT NEW.total_amount\n"
    "BEGIN\n" + clearBill("OLD.id") + clearBill("NEW.id") + addBill + "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _bill_search_delete AFTER DELETE ON invoices BEGIN\n" + clearBill("OLD.id") + "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _bill_line_search_insert AFTER INSERT ON invoice_items BEGIN\n" + clearLine("NEW.id") + addLine + "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _bill_line_search_edit AFTER UPDATE OF id, invoice_id, product_id, product_name ON invoice_items\n"
    "  WHEN OLD.id IS NOT NEW.id OR OLD.invoice_id IS NOT NEW.invoice_id OR OLD.product_id IS NOT NEW.product_id"
    " OR OLD.product_name IS NOT NEW.product_name\n"
    "BEGIN\n" + clearLine("OLD.id") + clearLine("NEW.id") + addLine + "END;\n"
    "CREATE TRIGGER IF NOT EXISTS _bill_line_search_delete AFTER DELETE ON invoice_items BEGIN\n" + clearLine("OLD.id") + "END;\n"
    // Last, once the triggers stand: a table with no rows yet is filled as it is written.
    "CREATE TABLE IF NOT EXISTS _bill_search_fill (\n"
    "  source TEXT PRIMARY KEY,\n"
    "  next_rowid INTEGER NOT NULL,\n"
    "  done INTEGER NOT NULL\n"
    ");\n"
    "INSERT OR IGNORE INTO _bill_search_fill (source, next_rowid, done) VALUES\n"
    "  ('invoices', 0, NOT EXISTS (SELECT 1 FROM invoices)), ('invoice_items', 0, NOT EXISTS (SELECT 1 FROM invoice_items));\n";
}

// The text of one list entry for _entry_search, as an SQL expression over the given row name or
// alias. It needs no coalesce, unlike billSearchDoc(), because _entry_links declares search_text
// NOT NULL. Everything searched is already joined in that one column, so there are no fields to
// keep apart here. Whatever writes the index, be it the fill or the keeping in step, must use this
// expression so that every entry is indexed alike.
QByteArray entrySearchDoc(const QByteArray& row)
{
    // The text ends in a mark no search holds, so its last letter too begins a trigram.
    return row + ".search_text || char(1)";
}

// Gives the script for the text search of the all-entries list: a key table, the trigram table and
// one row of fill progress. _entry_links must exist first, since the last statement reads it. That
// table is WITHOUT ROWID and has no integer of its own to lend to fts5, so _entry_search_keys
// gives each pair of business and id one. Unlike billSearch() it makes no triggers: code that
// writes or deletes in _entry_links must change the key and the text itself, or searches miss
// entries or find ones that are gone.
QByteArray entrySearch()
{
    // CHECK (one = 1) on the primary key holds the progress table to a single row, so an update
    // needs no condition to find it. The place is a pair, after_business and after_id, because the
    // decisions are keyed by both, and it starts as NULL for nothing taken yet. done is worked out
    // when the row is first put in: 1 if there are no decisions, as later ones are indexed when
    // written, otherwise 0. A later run of the script meets the row and OR IGNORE leaves it, so a
    // half-done fill goes on from its place.
    return
    // Trigram texts of the list's searched text per entry. They only narrow a search down to the
    // entries that may hold its text: the rows and figures are still decided by the text itself.
    // The decisions' one writer (entry_links) keeps them in step in the same transaction, a few
    // statements per write whatever its size: a trigram table written row by row, as triggers
    // would, flushes once per statement. A file that held decisions before them is filled a batch
    // at a time off the window's thread (_entry_search_fill, its place in the decisions' key
    // order); until then the search reads the decisions themselves.
    "CREATE TABLE IF NOT EXISTS _entry_search_keys (\n"
    "  key INTEGER PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  id TEXT NOT NULL,\n"
    "  UNIQUE (business_id, id)\n"
    ");\n"
    "CREATE VIRTUAL TABLE IF NOT EXISTS _entry_search USING fts5(doc, tokenize = 'trigram', detail = 'none');\n"
    "CREATE TABLE IF NOT EXISTS _entry_search_fill (\n"
    "  one INTEGER PRIMARY KEY CHECK (one = 1),\n"
    "  after_business TEXT,\n"
    "  after_id TEXT,\n"
    "  done INTEGER NOT NULL\n"
    ");\n"
    "INSERT OR IGNORE INTO _entry_search_fill (one, after_business, after_id, done) VALUES (1, NULL, NULL, NOT EXISTS (SELECT 1 FROM _entry_links));\n";
}

// Looks up a table's script by its exact name, case included. A name the map lacks gives an empty
// QByteArray and no error, so a misspelt name has to be caught by the caller. The search tables
// are not in the map: _bill_search and its companions come from billSearch(), _entry_search from
// entrySearch(), and the product lookups are made by ensureProductLookups(). For invoices and
// invoice_items this gives the full shape, not the reduced one.
QByteArray createTable(const QString& table)
{
    // value() only reads, so an unknown name is not added to the shared map, and the returned
    // QByteArray shares its bytes with the stored one instead of copying the text.
    return tables().value(table);
}

// The same lookup for an index: the exact name, and an empty text for one that is not in the map.
// idx_bill_line_search_unnamed and the two indexes on _product_codes are not found here, because
// they are made together with their tables.
QByteArray createIndex(const QString& index)
{
    // Reading with value() keeps the map as it was built, whatever name is asked for.
    return indexes().value(index);
}

// The invoices table with fewer columns than the one in tables(), under the same name. Both texts
// say IF NOT EXISTS, so the first to run decides the shape: running createTable("invoices")
// afterwards adds no column. Until the missing columns are added, what names them cannot work:
// idx_invoices_shift needs shift_id, idx_invoices_fbr needs fbr_status, and the triggers of
// billSearch() read party_name, party_phone and cashier_name. idx_invoices_number and
// idx_invoices_created need only columns that are here.
QByteArray reducedInvoices()
{
    // The columns kept have the same types, defaults and NOT NULL rules as in the full table, but
    // not the same places: the eighth is status here and paid_amount there. Rows carried from one
    // shape to the other must therefore name their columns, as a plain INSERT with SELECT * would
    // not fit.
    return
    "CREATE TABLE IF NOT EXISTS invoices (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  business_id TEXT NOT NULL,\n"
    "  customer_id TEXT,\n"
    "  invoice_number TEXT NOT NULL,\n"
    "  total_amount REAL NOT NULL,\n"
    "  discount REAL DEFAULT 0.0,\n"
    "  tax_amount REAL DEFAULT 0.0,\n"
    "  status TEXT NOT NULL,\n"
    "  due_date TEXT,\n"
    "  signature_url TEXT,\n"
    "  created_at TEXT,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n";
}

// The invoice_items table in its smaller shape, to go with reducedInvoices(). It has no
// product_name, unit, per-line discount or tax, serial, batch or sort_order.
// idx_invoice_items_invoice cannot be made on it, since it orders a bill's lines by sort_order,
// and the line triggers of billSearch() read product_name. idx_invoice_items_pending works,
// needing only invoice_id and _sync_status. As with the bills, a table that already exists is left
// as it is, whichever shape it has.
QByteArray reducedInvoiceItems()
{
    // Here too the places differ from the full table: the fourth column is quantity here and
    // product_name there, so a copy between the two must go by column name. quantity, unit_price
    // and total_price are NOT NULL without a default in both shapes, so an insert that leaves one
    // out is refused.
    return
    "CREATE TABLE IF NOT EXISTS invoice_items (\n"
    "  id TEXT PRIMARY KEY,\n"
    "  invoice_id TEXT NOT NULL,\n"
    "  product_id TEXT,\n"
    "  quantity REAL NOT NULL,\n"
    "  unit_price REAL NOT NULL,\n"
    "  total_price REAL NOT NULL,\n"
    "  _sync_status TEXT DEFAULT 'synced',\n"
    "  _local_updated_at TEXT\n"
    ")\n";
}

} // namespace tv::local_schema
