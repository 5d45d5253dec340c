-- Who may read and write which rows. The rules live in the database itself, so every path that
-- reaches a table as "anon" or "authenticated" is held to them, whatever the server code does.
-- Rows of a business are the business owner's; a caller who is not signed in reads and writes
-- no table at all (the one thing open to it is the pairing procedure).

-- Start from nothing: no table privilege for anyone but the owner of the schema.
REVOKE ALL ON
  public.businesses,
  public.customers,
  public.suppliers,
  public.transactions,
  public.cash_entries,
  public.expense_accounts,
  public.expense_entries,
  public.expenses,
  public.products,
  public.stock_movements,
  public.staff_accounts,
  public.staff_attendance,
  public.invoices,
  public.invoice_items,
  public.installments,
  public.installment_payments,
  public.reminders,
  public.bank_accounts,
  public.loyalty_points,
  public.custom_categories,
  public.vouchers,
  public.voucher_items,
  public.voucher_entries,
  public.voucher_audit_logs,
  public.fbr_settings,
  public.fbr_audit_logs,
  public.item_attributes,
  public.pos_held_bills,
  public.pos_shifts,
  public.pos_settings,
  public.barcode_settings,
  public.device_sessions,
  public.device_link_pins,
  public.profiles,
  public.device_pairing_attempts,
  public.referrals,
  public.wallet_transactions,
  public.user_device_tokens,
  public.admin_notifications,
  public.admin_config
FROM PUBLIC, anon, authenticated;

ALTER TABLE public.businesses ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.customers ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.suppliers ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.transactions ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.cash_entries ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.expense_accounts ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.expense_entries ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.expenses ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.products ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.stock_movements ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.staff_accounts ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.staff_attendance ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.invoices ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.invoice_items ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.installments ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.installment_payments ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.reminders ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.bank_accounts ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.loyalty_points ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.custom_categories ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.vouchers ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.voucher_items ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.voucher_entries ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.voucher_audit_logs ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.fbr_settings ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.fbr_audit_logs ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.item_attributes ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.pos_held_bills ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.pos_shifts ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.pos_settings ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.barcode_settings ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.device_sessions ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.device_link_pins ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.profiles ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.device_pairing_attempts ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.referrals ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.wallet_transactions ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.user_device_tokens ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.admin_notifications ENABLE ROW LEVEL SECURITY;
ALTER TABLE public.admin_config ENABLE ROW LEVEL SECURITY;

-- Business rows: everything the caller's own businesses hold.
GRANT SELECT, INSERT, UPDATE, DELETE ON
  public.customers,
  public.suppliers,
  public.transactions,
  public.cash_entries,
  public.expense_accounts,
  public.expense_entries,
  public.expenses,
  public.products,
  public.stock_movements,
  public.staff_accounts,
  public.staff_attendance,
  public.invoices,
  public.installments,
  public.installment_payments,
  public.reminders,
  public.bank_accounts,
  public.loyalty_points,
  public.custom_categories,
  public.vouchers,
  public.voucher_items,
  public.voucher_entries,
  public.voucher_audit_logs,
  public.fbr_settings,
  public.fbr_audit_logs,
  public.item_attributes,
  public.pos_held_bills,
  public.pos_shifts,
  public.pos_settings,
  public.barcode_settings,
  public.device_sessions,
  public.device_link_pins
TO authenticated;

CREATE POLICY customers_business_access ON public.customers FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY suppliers_business_access ON public.suppliers FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY transactions_business_access ON public.transactions FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY cash_entries_business_access ON public.cash_entries FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY expense_accounts_business_access ON public.expense_accounts FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY expense_entries_business_access ON public.expense_entries FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY expenses_business_access ON public.expenses FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY products_business_access ON public.products FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY stock_movements_business_access ON public.stock_movements FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY staff_accounts_business_access ON public.staff_accounts FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY staff_attendance_business_access ON public.staff_attendance FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY invoices_business_access ON public.invoices FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY installments_business_access ON public.installments FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY installment_payments_business_access ON public.installment_payments FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY reminders_business_access ON public.reminders FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY bank_accounts_business_access ON public.bank_accounts FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY loyalty_points_business_access ON public.loyalty_points FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY custom_categories_business_access ON public.custom_categories FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY vouchers_business_access ON public.vouchers FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY voucher_items_business_access ON public.voucher_items FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY voucher_entries_business_access ON public.voucher_entries FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY voucher_audit_logs_business_access ON public.voucher_audit_logs FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY fbr_settings_business_access ON public.fbr_settings FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY fbr_audit_logs_business_access ON public.fbr_audit_logs FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY item_attributes_business_access ON public.item_attributes FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY pos_held_bills_business_access ON public.pos_held_bills FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY pos_shifts_business_access ON public.pos_shifts FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY pos_settings_business_access ON public.pos_settings FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY barcode_settings_business_access ON public.barcode_settings FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY device_sessions_business_access ON public.device_sessions FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

CREATE POLICY device_link_pins_business_access ON public.device_link_pins FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));

-- Bill lines carry no business of their own; they follow their bill.
GRANT SELECT, INSERT, UPDATE, DELETE ON public.invoice_items TO authenticated;
CREATE POLICY invoice_items_business_access ON public.invoice_items FOR ALL TO authenticated
  USING (EXISTS (SELECT 1 FROM public.invoices i
                 WHERE i.id = invoice_id AND i.business_id IN (SELECT public.tv_accessible_business_ids())))
  WITH CHECK (EXISTS (SELECT 1 FROM public.invoices i
                      WHERE i.id = invoice_id AND i.business_id IN (SELECT public.tv_accessible_business_ids())));

-- A business belongs to the account that owns it; nobody can create one for someone else or
-- hand one over.
GRANT SELECT, INSERT, UPDATE, DELETE ON public.businesses TO authenticated;
CREATE POLICY businesses_owner ON public.businesses FOR ALL TO authenticated
  USING (owner_id = auth.uid()::text)
  WITH CHECK (owner_id = auth.uid()::text);

-- Each account sees and edits its own profile only; a profile goes with its account, so there
-- is no delete.
GRANT SELECT, INSERT, UPDATE ON public.profiles TO authenticated;
CREATE POLICY profiles_own ON public.profiles FOR ALL TO authenticated
  USING (id = auth.uid())
  WITH CHECK (id = auth.uid());

-- Referral records and wallet movements are written by the server; users only read their own.
GRANT SELECT ON public.referrals TO authenticated;
CREATE POLICY referrals_own ON public.referrals FOR SELECT TO authenticated
  USING (referrer_id = auth.uid()::text OR referred_id = auth.uid()::text);

GRANT SELECT ON public.wallet_transactions TO authenticated;
CREATE POLICY wallet_transactions_own ON public.wallet_transactions FOR SELECT TO authenticated
  USING (user_id = auth.uid()::text);

-- Push tokens: each account manages its own.
GRANT SELECT, INSERT, UPDATE, DELETE ON public.user_device_tokens TO authenticated;
CREATE POLICY user_device_tokens_own ON public.user_device_tokens FOR ALL TO authenticated
  USING (user_id = auth.uid()::text)
  WITH CHECK (user_id = auth.uid()::text);

-- Operator broadcasts and settings are readable by every signed-in user; only the operator's
-- own tooling writes them.
GRANT SELECT ON public.admin_notifications, public.admin_config TO authenticated;
CREATE POLICY admin_notifications_read ON public.admin_notifications FOR SELECT TO authenticated
  USING (true);
CREATE POLICY admin_config_read ON public.admin_config FOR SELECT TO authenticated
  USING (true);

-- device_pairing_attempts: row security on, no grant, no policy. Only the pairing procedure,
-- running as the table's owner, reads and writes it.
