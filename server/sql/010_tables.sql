-- The backend's tables. Business rows mirror the app's local tables column for column (without
-- the local sync bookkeeping) so that a row pushed from a device and pulled back elsewhere comes
-- out unchanged. Ids are text because not every id is a UUID (settings rows reuse the business
-- id, some carry prefixes or fixed names). Dates stay ISO-8601 text: the app compares them as
-- text, and the creation time is stamped in that same form when a row arrives without one.
-- Flags the app keeps as 0/1 integers are real booleans here.

-- Businesses, one row per shop, owned by the account that created it. Every business row below
-- is reachable exactly when its business_id names a business of the caller.
CREATE TABLE IF NOT EXISTS public.businesses (
  id            text PRIMARY KEY,
  owner_id      text NOT NULL,
  name          text NOT NULL,
  business_type text,
  address       text,
  phone         text,
  logo_url      text,
  created_at    text DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
);
CREATE INDEX IF NOT EXISTS businesses_owner_id_idx ON public.businesses (owner_id);

-- Shop records, each the backend copy of the local table of the same name.
CREATE TABLE IF NOT EXISTS public.customers (
  id                    text             PRIMARY KEY,
  business_id           text             NOT NULL,
  name                  text             NOT NULL,
  phone_number          text             NOT NULL,
  address               text,
  cnic                  text,
  photo_url             text,
  notes                 text,
  credit_limit          double precision DEFAULT 0.0,
  risk_score            double precision DEFAULT 100.0,
  cached_balance        double precision DEFAULT 0.0,
  is_archived           boolean          DEFAULT false,
  archived_at           text,
  last_transaction_date text,
  created_at            text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
);
CREATE INDEX IF NOT EXISTS customers_business_id_idx ON public.customers (business_id);

CREATE TABLE IF NOT EXISTS public.suppliers (
  id                    text             PRIMARY KEY,
  business_id           text             NOT NULL,
  name                  text             NOT NULL,
  phone_number          text             NOT NULL,
  address               text,
  notes                 text,
  cached_balance        double precision DEFAULT 0.0,
  last_transaction_date text,
  created_at            text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"')),
  is_archived           boolean          DEFAULT false,
  photo_url             text
);
CREATE INDEX IF NOT EXISTS suppliers_business_id_idx ON public.suppliers (business_id);

CREATE TABLE IF NOT EXISTS public.transactions (
  id               text             PRIMARY KEY,
  business_id      text             NOT NULL,
  customer_id      text,
  supplier_id      text,
  amount           double precision NOT NULL,
  type             text             NOT NULL,
  sub_type         text,
  notes            text,
  attachment_url   text,
  transaction_date text             NOT NULL,
  created_by       text,
  created_at       text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
);
CREATE INDEX IF NOT EXISTS transactions_business_id_idx ON public.transactions (business_id);

CREATE TABLE IF NOT EXISTS public.cash_entries (
  id             text             PRIMARY KEY,
  business_id    text             NOT NULL,
  direction      text             NOT NULL,
  amount         double precision NOT NULL,
  category       text,
  party_type     text,
  party_id       text,
  description    text,
  attachment_url text,
  entry_date     text             NOT NULL,
  created_at     text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
);
CREATE INDEX IF NOT EXISTS cash_entries_business_id_idx ON public.cash_entries (business_id);

CREATE TABLE IF NOT EXISTS public.expense_accounts (
  id          text PRIMARY KEY,
  business_id text NOT NULL,
  name        text NOT NULL,
  description text,
  created_at  text DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
);
CREATE INDEX IF NOT EXISTS expense_accounts_business_id_idx ON public.expense_accounts (business_id);

CREATE TABLE IF NOT EXISTS public.expense_entries (
  id                 text             PRIMARY KEY,
  business_id        text             NOT NULL,
  expense_account_id text             NOT NULL,
  party_id           text,
  amount             double precision NOT NULL,
  description        text,
  category           text,
  attachment_url     text,
  expense_date       text             NOT NULL,
  created_at         text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
);
CREATE INDEX IF NOT EXISTS expense_entries_business_id_idx ON public.expense_entries (business_id);

CREATE TABLE IF NOT EXISTS public.expenses (
  id           text             PRIMARY KEY,
  business_id  text             NOT NULL,
  amount       double precision NOT NULL,
  category     text,
  description  text,
  expense_date text             NOT NULL,
  created_at   text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
);
CREATE INDEX IF NOT EXISTS expenses_business_id_idx ON public.expenses (business_id);

CREATE TABLE IF NOT EXISTS public.products (
  id                    text             PRIMARY KEY,
  business_id           text             NOT NULL,
  category_id           text,
  name                  text             NOT NULL,
  barcode               text,
  sku                   text,
  alternative_name      text,
  item_type             text             DEFAULT 'standard',
  category_name         text,
  sub_category_name     text,
  brand_name            text,
  rack_location         text,
  supplier_id           text,
  supplier_name         text,
  unit_type             text             DEFAULT 'single',
  purchase_unit         text             DEFAULT 'Pcs',
  sale_unit             text             DEFAULT 'Pcs',
  unit_conversion_ratio double precision DEFAULT 1.0,
  purchase_price        double precision DEFAULT 0.0,
  selling_price         double precision DEFAULT 0.0,
  wholesale_price       double precision DEFAULT 0.0,
  special_price         double precision DEFAULT 0.0,
  tax_rate              double precision DEFAULT 0.0,
  tax_type              text             DEFAULT 'exclusive',
  discount_percent      double precision DEFAULT 0.0,
  stock_quantity        double precision DEFAULT 0.0,
  low_stock_threshold   double precision DEFAULT 0.0,
  expiry_date           text,
  batch_number          text,
  warranty_text         text,
  loyalty_points        double precision DEFAULT 0.0,
  barcode_symbology     text             DEFAULT 'CODE128',
  variations_json       text,
  combo_items_json      text,
  imei_serials_json     text,
  is_active             boolean          DEFAULT true,
  image_url             text,
  created_at            text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"')),
  updated_at            text
);
CREATE INDEX IF NOT EXISTS products_business_id_idx ON public.products (business_id);

CREATE TABLE IF NOT EXISTS public.stock_movements (
  id             text             PRIMARY KEY,
  business_id    text             NOT NULL,
  product_id     text             NOT NULL,
  direction      text             NOT NULL,
  quantity       double precision NOT NULL,
  reference_type text,
  reference_id   text,
  unit_cost      double precision,
  reason         text             DEFAULT 'manual',
  unit_name      text,
  batch_number   text,
  previous_stock double precision DEFAULT 0.0,
  new_stock      double precision DEFAULT 0.0,
  notes          text,
  moved_at       text
);
CREATE INDEX IF NOT EXISTS stock_movements_business_id_idx ON public.stock_movements (business_id);

CREATE TABLE IF NOT EXISTS public.staff_accounts (
  id            text             PRIMARY KEY,
  business_id   text             NOT NULL,
  user_id       text,
  role          text,
  name          text             NOT NULL,
  phone_number  text,
  cnic_number   text,
  salary_type   text             DEFAULT 'Monthly',
  salary        double precision,
  working_hours double precision DEFAULT 8.0,
  joining_date  text,
  designation   text,
  permissions   text,
  created_at    text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
);
CREATE INDEX IF NOT EXISTS staff_accounts_business_id_idx ON public.staff_accounts (business_id);

CREATE TABLE IF NOT EXISTS public.staff_attendance (
  id          text PRIMARY KEY,
  business_id text NOT NULL,
  staff_id    text NOT NULL,
  date        text NOT NULL,
  status      text NOT NULL,
  notes       text,
  created_at  text DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"')),
  UNIQUE (business_id, staff_id, date)
);
CREATE INDEX IF NOT EXISTS staff_attendance_business_id_idx ON public.staff_attendance (business_id);

CREATE TABLE IF NOT EXISTS public.invoices (
  id                       text             PRIMARY KEY,
  business_id              text             NOT NULL,
  customer_id              text,
  invoice_number           text             NOT NULL,
  total_amount             double precision NOT NULL,
  discount                 double precision DEFAULT 0.0,
  tax_amount               double precision DEFAULT 0.0,
  paid_amount              double precision DEFAULT 0.0,
  received_amount          double precision,
  change_amount            double precision,
  bank_name                text,
  reference_no             text,
  party_name               text,
  party_phone              text,
  other_charges            double precision DEFAULT 0.0,
  payment_method           text             DEFAULT 'cash',
  notes                    text,
  price_tier               text             DEFAULT 'retail',
  cashier_name             text,
  cashier_slot             text,
  shift_id                 text,
  returned_from_invoice_id text,
  status                   text             NOT NULL,
  due_date                 text,
  signature_url            text,
  invoice_mode             text             DEFAULT 'normal',
  fbr_invoice_number       text,
  fbr_status               text,
  fbr_qr_code              text,
  fbr_pos_id               text,
  created_at               text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
);
CREATE INDEX IF NOT EXISTS invoices_business_id_idx ON public.invoices (business_id);

CREATE TABLE IF NOT EXISTS public.invoice_items (
  id              text             PRIMARY KEY,
  invoice_id      text             NOT NULL,
  product_id      text,
  product_name    text,
  unit_name       text,
  unit_multiplier double precision DEFAULT 1.0,
  discount_amount double precision DEFAULT 0.0,
  tax_amount      double precision DEFAULT 0.0,
  imei_serial     text,
  batch_number    text,
  sort_order      integer          DEFAULT 0,
  quantity        double precision NOT NULL,
  unit_price      double precision NOT NULL,
  total_price     double precision NOT NULL
);
CREATE INDEX IF NOT EXISTS invoice_items_invoice_id_idx ON public.invoice_items (invoice_id);

CREATE TABLE IF NOT EXISTS public.installments (
  id                     text             PRIMARY KEY,
  business_id            text             NOT NULL,
  customer_id            text,
  total_amount           double precision NOT NULL,
  installment_count      integer          NOT NULL,
  amount_per_installment double precision NOT NULL,
  start_date             text             NOT NULL,
  next_due_date          text,
  reminder_enabled       boolean          DEFAULT true,
  notes                  text,
  status                 text             DEFAULT 'active',
  created_at             text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
);
CREATE INDEX IF NOT EXISTS installments_business_id_idx ON public.installments (business_id);

CREATE TABLE IF NOT EXISTS public.installment_payments (
  id             text             PRIMARY KEY,
  business_id    text             NOT NULL,
  installment_id text             NOT NULL,
  amount_paid    double precision NOT NULL,
  payment_method text             DEFAULT 'cash',
  receipt_number text,
  notes          text,
  created_at     text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
);
CREATE INDEX IF NOT EXISTS installment_payments_business_id_idx ON public.installment_payments (business_id);

CREATE TABLE IF NOT EXISTS public.reminders (
  id           text             PRIMARY KEY,
  business_id  text             NOT NULL,
  entity_type  text,
  entity_id    text,
  entity_name  text,
  due_date     text             NOT NULL,
  message      text,
  amount       double precision,
  channel      text             DEFAULT 'whatsapp',
  status       text             DEFAULT 'pending',
  phone_number text,
  created_at   text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
);
CREATE INDEX IF NOT EXISTS reminders_business_id_idx ON public.reminders (business_id);

CREATE TABLE IF NOT EXISTS public.bank_accounts (
  id             text             PRIMARY KEY,
  business_id    text             NOT NULL,
  bank_name      text             NOT NULL,
  bank_code      text,
  account_number text,
  account_title  text,
  cached_balance double precision DEFAULT 0.0,
  created_at     text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"')),
  logo_url       text
);
CREATE INDEX IF NOT EXISTS bank_accounts_business_id_idx ON public.bank_accounts (business_id);

CREATE TABLE IF NOT EXISTS public.loyalty_points (
  id            text    PRIMARY KEY,
  business_id   text    NOT NULL,
  customer_id   text,
  customer_name text,
  points        integer DEFAULT 0,
  type          text,
  notes         text,
  created_at    text    DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
);
CREATE INDEX IF NOT EXISTS loyalty_points_business_id_idx ON public.loyalty_points (business_id);

CREATE TABLE IF NOT EXISTS public.custom_categories (
  id            text PRIMARY KEY,
  business_id   text NOT NULL,
  category_type text NOT NULL,
  name          text NOT NULL,
  created_at    text DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"')),
  UNIQUE (business_id, category_type, name)
);
CREATE INDEX IF NOT EXISTS custom_categories_business_id_idx ON public.custom_categories (business_id);

CREATE TABLE IF NOT EXISTS public.vouchers (
  id                  text             PRIMARY KEY,
  business_id         text             NOT NULL,
  voucher_number      text             NOT NULL,
  voucher_type        text             NOT NULL,
  voucher_date        text             NOT NULL,
  status              text             NOT NULL DEFAULT 'approved',
  party_type          text,
  party_id            text,
  party_name          text,
  party_phone         text,
  account_id          text,
  account_name        text,
  payment_method      text             DEFAULT 'cash',
  reference_no        text,
  narration           text,
  subtotal            double precision DEFAULT 0.0,
  discount            double precision DEFAULT 0.0,
  tax_amount          double precision DEFAULT 0.0,
  total_amount        double precision NOT NULL,
  paid_amount         double precision DEFAULT 0.0,
  remaining_balance   double precision DEFAULT 0.0,
  attachment_url      text,
  created_by          text,
  approved_by         text,
  cancelled_by        text,
  cancelled_reason    text,
  cancelled_at        text,
  is_reversed         boolean          DEFAULT false,
  reversed_voucher_id text,
  created_at          text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
);
CREATE INDEX IF NOT EXISTS vouchers_business_id_idx ON public.vouchers (business_id);

CREATE TABLE IF NOT EXISTS public.voucher_items (
  id              text             PRIMARY KEY,
  voucher_id      text             NOT NULL,
  business_id     text             NOT NULL,
  product_id      text,
  product_name    text             NOT NULL,
  quantity        double precision NOT NULL,
  unit            text             DEFAULT 'pcs',
  rate            double precision NOT NULL,
  discount        double precision DEFAULT 0.0,
  tax_rate        double precision DEFAULT 0.0,
  tax_amount      double precision DEFAULT 0.0,
  total_amount    double precision NOT NULL,
  adjustment_type text,
  notes           text
);
CREATE INDEX IF NOT EXISTS voucher_items_business_id_idx ON public.voucher_items (business_id);

CREATE TABLE IF NOT EXISTS public.voucher_entries (
  id           text             PRIMARY KEY,
  voucher_id   text             NOT NULL,
  business_id  text             NOT NULL,
  account_id   text             NOT NULL,
  account_name text             NOT NULL,
  account_type text             NOT NULL,
  debit        double precision NOT NULL DEFAULT 0.0,
  credit       double precision NOT NULL DEFAULT 0.0,
  narration    text,
  entry_date   text             NOT NULL
);
CREATE INDEX IF NOT EXISTS voucher_entries_business_id_idx ON public.voucher_entries (business_id);

CREATE TABLE IF NOT EXISTS public.voucher_audit_logs (
  id          text PRIMARY KEY,
  voucher_id  text NOT NULL,
  business_id text NOT NULL,
  action      text NOT NULL,
  user_id     text,
  user_name   text,
  details     text,
  timestamp   text NOT NULL
);
CREATE INDEX IF NOT EXISTS voucher_audit_logs_business_id_idx ON public.voucher_audit_logs (business_id);

CREATE TABLE IF NOT EXISTS public.fbr_settings (
  id                       text             PRIMARY KEY,
  business_id              text             NOT NULL UNIQUE,
  is_enabled               boolean          DEFAULT false,
  default_invoice_mode     text             DEFAULT 'normal',
  ntn                      text,
  strn                     text,
  business_category        text,
  is_tier1_retailer        boolean          DEFAULT false,
  eligibility_criteria     text,
  selected_integrator      text,
  environment              text             DEFAULT 'sandbox',
  pos_id                   text,
  auth_token               text,
  sandbox_tested           boolean          DEFAULT false,
  sandbox_tested_at        text,
  is_production_authorized boolean          DEFAULT false,
  tax_rate                 double precision DEFAULT 18.0,
  created_at               text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"')),
  updated_at               text
);
CREATE INDEX IF NOT EXISTS fbr_settings_business_id_idx ON public.fbr_settings (business_id);

CREATE TABLE IF NOT EXISTS public.fbr_audit_logs (
  id               text    PRIMARY KEY,
  business_id      text    NOT NULL,
  invoice_id       text,
  invoice_number   text,
  action           text    NOT NULL,
  endpoint         text,
  request_payload  text,
  response_payload text,
  status_code      integer,
  status           text    NOT NULL,
  environment      text    DEFAULT 'sandbox',
  created_at       text    NOT NULL DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
);
CREATE INDEX IF NOT EXISTS fbr_audit_logs_business_id_idx ON public.fbr_audit_logs (business_id);

CREATE TABLE IF NOT EXISTS public.item_attributes (
  id               text             PRIMARY KEY,
  business_id      text             NOT NULL,
  attr_type        text             NOT NULL,
  name             text             NOT NULL,
  short_name       text,
  parent_name      text,
  conversion_ratio double precision DEFAULT 1.0,
  meta_json        text,
  is_active        boolean          DEFAULT true,
  created_at       text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"')),
  updated_at       text
);
CREATE INDEX IF NOT EXISTS item_attributes_business_id_idx ON public.item_attributes (business_id);

CREATE TABLE IF NOT EXISTS public.pos_held_bills (
  id             text             PRIMARY KEY,
  business_id    text             NOT NULL,
  hold_number    text,
  reference_note text,
  customer_id    text,
  customer_name  text,
  price_tier     text             DEFAULT 'retail',
  items_json     text             NOT NULL,
  discount       double precision DEFAULT 0.0,
  tax_amount     double precision DEFAULT 0.0,
  other_charges  double precision DEFAULT 0.0,
  total_amount   double precision DEFAULT 0.0,
  cashier_id     text,
  cashier_name   text,
  created_at     text             DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"')),
  updated_at     text
);
CREATE INDEX IF NOT EXISTS pos_held_bills_business_id_idx ON public.pos_held_bills (business_id);

CREATE TABLE IF NOT EXISTS public.pos_shifts (
  id                 text             PRIMARY KEY,
  business_id        text             NOT NULL,
  register_name      text             DEFAULT 'Main Counter',
  cashier_id         text,
  cashier_name       text,
  status             text             DEFAULT 'open',
  opening_cash       double precision DEFAULT 0.0,
  cash_sales         double precision DEFAULT 0.0,
  card_sales         double precision DEFAULT 0.0,
  online_sales       double precision DEFAULT 0.0,
  credit_sales       double precision DEFAULT 0.0,
  returns_total      double precision DEFAULT 0.0,
  cash_in_drops      double precision DEFAULT 0.0,
  cash_out_drops     double precision DEFAULT 0.0,
  expected_cash      double precision DEFAULT 0.0,
  closing_cash       double precision DEFAULT 0.0,
  cash_difference    double precision DEFAULT 0.0,
  denominations_json text,
  drops_json         text,
  closing_note       text,
  opened_at          text,
  closed_at          text
);
CREATE INDEX IF NOT EXISTS pos_shifts_business_id_idx ON public.pos_shifts (business_id);

CREATE TABLE IF NOT EXISTS public.pos_settings (
  id                       text             PRIMARY KEY,
  business_id              text             NOT NULL,
  default_theme            text             DEFAULT 'modern',
  default_paper_size       text             DEFAULT '80mm',
  auto_focus_search        boolean          DEFAULT true,
  after_add_focus          text             DEFAULT 'search',
  after_sale_focus         text             DEFAULT 'search',
  enable_sound_beep        boolean          DEFAULT true,
  enable_wholesale_toggle  boolean          DEFAULT true,
  allow_negative_stock     boolean          DEFAULT false,
  show_weight_calculator   boolean          DEFAULT true,
  show_cash_register       boolean          DEFAULT true,
  default_tax_rate         double precision DEFAULT 0.0,
  enable_rounding          boolean          DEFAULT false,
  receipt_header_note      text,
  receipt_footer_note      text,
  show_logo_on_receipt     boolean          DEFAULT true,
  show_customer_on_receipt boolean          DEFAULT true,
  show_tax_on_receipt      boolean          DEFAULT true,
  show_discount_on_receipt boolean          DEFAULT true,
  show_barcode_on_receipt  boolean          DEFAULT true,
  show_cashier_on_receipt  boolean          DEFAULT true,
  show_urdu_names          boolean          DEFAULT true,
  quick_cash_presets_json  text,
  updated_at               text
);
CREATE INDEX IF NOT EXISTS pos_settings_business_id_idx ON public.pos_settings (business_id);

CREATE TABLE IF NOT EXISTS public.barcode_settings (
  id                   text             PRIMARY KEY,
  business_id          text             NOT NULL,
  default_symbology    text             DEFAULT 'CODE128',
  preset_name          text             DEFAULT '50x30_thermal',
  page_mode            text             DEFAULT 'thermal_roll',
  label_width_mm       double precision DEFAULT 50.0,
  label_height_mm      double precision DEFAULT 30.0,
  columns_count        integer          DEFAULT 1,
  horizontal_gap_mm    double precision DEFAULT 2.0,
  vertical_gap_mm      double precision DEFAULT 2.0,
  page_margin_mm       double precision DEFAULT 4.0,
  barcode_height_mm    double precision DEFAULT 12.0,
  font_size_pt         double precision DEFAULT 8.0,
  show_business_name   boolean          DEFAULT true,
  show_item_name       boolean          DEFAULT true,
  show_price           boolean          DEFAULT true,
  price_prefix         text             DEFAULT 'Rs. ',
  show_wholesale_price boolean          DEFAULT false,
  show_item_code       boolean          DEFAULT true,
  show_barcode_digits  boolean          DEFAULT true,
  show_category        boolean          DEFAULT false,
  show_brand           boolean          DEFAULT false,
  show_unit            boolean          DEFAULT false,
  show_rack            boolean          DEFAULT false,
  custom_line_1        text,
  custom_line_2        text,
  updated_at           text
);
CREATE INDEX IF NOT EXISTS barcode_settings_business_id_idx ON public.barcode_settings (business_id);

-- Lines belong to their bill and go with it. The product reference is deliberately left without
-- a constraint: a device may push lines of items the backend has never seen (deleted, or not yet
-- synced), and the bill must still be stored.
DO $$ BEGIN
  ALTER TABLE public.invoice_items
    ADD CONSTRAINT invoice_items_invoice_id_fkey
    FOREIGN KEY (invoice_id) REFERENCES public.invoices (id) ON DELETE CASCADE;
EXCEPTION WHEN duplicate_object THEN NULL; END $$;

-- Account profile of each signed-in user, keyed by the account id.
CREATE TABLE IF NOT EXISTS public.profiles (
  id                   uuid PRIMARY KEY,
  full_name            text,
  mobile_number        text,
  cnic                 text,
  address              text,
  email                text,
  profile_pic_url      text,
  pin                  text,
  is_biometric_enabled boolean DEFAULT false,
  device_fingerprint   text,
  is_blocked           boolean DEFAULT false,
  blocked_at           timestamptz,
  referral_code        text,
  referred_by          text,
  created_at           timestamptz DEFAULT now()
);

-- One row per device of a business (the owner's and every linked device).
CREATE TABLE IF NOT EXISTS public.device_sessions (
  id                 uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  business_id        text NOT NULL,
  owner_user_id      text,
  device_fingerprint text NOT NULL,
  device_name        text,
  device_type        text,
  role               text DEFAULT 'owner',
  permission_level   integer DEFAULT 4,
  is_active          boolean DEFAULT true,
  last_active_at     timestamptz DEFAULT now(),
  auto_sync          boolean DEFAULT true,
  ip_address         text,
  created_at         timestamptz DEFAULT now(),
  UNIQUE (business_id, device_fingerprint)
);
CREATE INDEX IF NOT EXISTS device_sessions_business_id_idx ON public.device_sessions (business_id);

-- Pairing PINs issued by an owner for further devices.
CREATE TABLE IF NOT EXISTS public.device_link_pins (
  id               uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  created_at       timestamptz DEFAULT now(),
  business_id      text NOT NULL,
  owner_user_id    text,
  owner_mobile     text,
  pin_code         text NOT NULL,
  device_label     text,
  role             text,
  permission_level integer,
  auto_sync        boolean DEFAULT true,
  expires_at       timestamptz,
  is_used          boolean DEFAULT false
);
CREATE INDEX IF NOT EXISTS device_link_pins_business_id_idx ON public.device_link_pins (business_id);
CREATE INDEX IF NOT EXISTS device_link_pins_pin_code_idx ON public.device_link_pins (pin_code);

-- Failed pairing tries per owner mobile (its last 10 digits) and device. Only the pairing
-- procedure touches it; clients never see it.
CREATE TABLE IF NOT EXISTS public.device_pairing_attempts (
  owner_mobile       text,
  device_fingerprint text,
  failed_count       integer NOT NULL DEFAULT 0,
  locked_until       timestamptz,
  updated_at         timestamptz DEFAULT now(),
  PRIMARY KEY (owner_mobile, device_fingerprint)
);

-- Referral programme: who brought whom, and the wallet credits that follow.
CREATE TABLE IF NOT EXISTS public.referrals (
  id            uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  referrer_id   text,
  referred_id   text,
  referral_code text,
  status        text DEFAULT 'pending',
  reward_amount double precision DEFAULT 0,
  created_at    timestamptz DEFAULT now()
);
CREATE INDEX IF NOT EXISTS referrals_referrer_id_idx ON public.referrals (referrer_id);
CREATE INDEX IF NOT EXISTS referrals_referred_id_idx ON public.referrals (referred_id);

CREATE TABLE IF NOT EXISTS public.wallet_transactions (
  id           uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id      text NOT NULL,
  amount       double precision NOT NULL,
  type         text,
  description  text,
  reference_id text,
  created_at   timestamptz DEFAULT now()
);
CREATE INDEX IF NOT EXISTS wallet_transactions_user_id_idx ON public.wallet_transactions (user_id);

-- Push-notification tokens of the user's devices.
CREATE TABLE IF NOT EXISTS public.user_device_tokens (
  id           uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id      text,
  device_token text NOT NULL UNIQUE,
  platform     text,
  topics       text[],
  updated_at   timestamptz DEFAULT now(),
  created_at   timestamptz DEFAULT now()
);
CREATE INDEX IF NOT EXISTS user_device_tokens_user_id_idx ON public.user_device_tokens (user_id);

-- Operator broadcasts and the operator's global settings (a single row, id 'global').
CREATE TABLE IF NOT EXISTS public.admin_notifications (
  id           uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  title        text,
  body         text,
  target       text,
  target_value text,
  data         jsonb,
  sent_by      text,
  status       text,
  created_at   timestamptz DEFAULT now()
);

CREATE TABLE IF NOT EXISTS public.admin_config (
  id         text PRIMARY KEY,
  config     jsonb NOT NULL DEFAULT '{}',
  updated_at timestamptz DEFAULT now()
);

-- Every change is announced to the server's listener (realtime subscribers, cache refresh).
CREATE OR REPLACE TRIGGER businesses_notify AFTER INSERT OR UPDATE OR DELETE ON public.businesses
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER customers_notify AFTER INSERT OR UPDATE OR DELETE ON public.customers
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER suppliers_notify AFTER INSERT OR UPDATE OR DELETE ON public.suppliers
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER transactions_notify AFTER INSERT OR UPDATE OR DELETE ON public.transactions
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER cash_entries_notify AFTER INSERT OR UPDATE OR DELETE ON public.cash_entries
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER expense_accounts_notify AFTER INSERT OR UPDATE OR DELETE ON public.expense_accounts
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER expense_entries_notify AFTER INSERT OR UPDATE OR DELETE ON public.expense_entries
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER expenses_notify AFTER INSERT OR UPDATE OR DELETE ON public.expenses
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER products_notify AFTER INSERT OR UPDATE OR DELETE ON public.products
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER stock_movements_notify AFTER INSERT OR UPDATE OR DELETE ON public.stock_movements
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER staff_accounts_notify AFTER INSERT OR UPDATE OR DELETE ON public.staff_accounts
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER staff_attendance_notify AFTER INSERT OR UPDATE OR DELETE ON public.staff_attendance
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER invoices_notify AFTER INSERT OR UPDATE OR DELETE ON public.invoices
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER invoice_items_notify AFTER INSERT OR UPDATE OR DELETE ON public.invoice_items
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER installments_notify AFTER INSERT OR UPDATE OR DELETE ON public.installments
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER installment_payments_notify AFTER INSERT OR UPDATE OR DELETE ON public.installment_payments
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER reminders_notify AFTER INSERT OR UPDATE OR DELETE ON public.reminders
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER bank_accounts_notify AFTER INSERT OR UPDATE OR DELETE ON public.bank_accounts
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER loyalty_points_notify AFTER INSERT OR UPDATE OR DELETE ON public.loyalty_points
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER custom_categories_notify AFTER INSERT OR UPDATE OR DELETE ON public.custom_categories
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER vouchers_notify AFTER INSERT OR UPDATE OR DELETE ON public.vouchers
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER voucher_items_notify AFTER INSERT OR UPDATE OR DELETE ON public.voucher_items
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER voucher_entries_notify AFTER INSERT OR UPDATE OR DELETE ON public.voucher_entries
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER voucher_audit_logs_notify AFTER INSERT OR UPDATE OR DELETE ON public.voucher_audit_logs
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER fbr_settings_notify AFTER INSERT OR UPDATE OR DELETE ON public.fbr_settings
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER fbr_audit_logs_notify AFTER INSERT OR UPDATE OR DELETE ON public.fbr_audit_logs
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER item_attributes_notify AFTER INSERT OR UPDATE OR DELETE ON public.item_attributes
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER pos_held_bills_notify AFTER INSERT OR UPDATE OR DELETE ON public.pos_held_bills
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER pos_shifts_notify AFTER INSERT OR UPDATE OR DELETE ON public.pos_shifts
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER pos_settings_notify AFTER INSERT OR UPDATE OR DELETE ON public.pos_settings
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER barcode_settings_notify AFTER INSERT OR UPDATE OR DELETE ON public.barcode_settings
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER profiles_notify AFTER INSERT OR UPDATE OR DELETE ON public.profiles
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER device_sessions_notify AFTER INSERT OR UPDATE OR DELETE ON public.device_sessions
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER device_link_pins_notify AFTER INSERT OR UPDATE OR DELETE ON public.device_link_pins
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER referrals_notify AFTER INSERT OR UPDATE OR DELETE ON public.referrals
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER wallet_transactions_notify AFTER INSERT OR UPDATE OR DELETE ON public.wallet_transactions
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER user_device_tokens_notify AFTER INSERT OR UPDATE OR DELETE ON public.user_device_tokens
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER admin_notifications_notify AFTER INSERT OR UPDATE OR DELETE ON public.admin_notifications
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
CREATE OR REPLACE TRIGGER admin_config_notify AFTER INSERT OR UPDATE OR DELETE ON public.admin_config
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
