-- The staff payments of a business (salary paid, advances, bonuses, deductions): a shop table like
-- the staff register, so every counter of the business holds the same payments, each written
-- with its queued change and read back by the counters' pulls.
CREATE TABLE IF NOT EXISTS public.staff_payments (
  id             text PRIMARY KEY,
  business_id    text NOT NULL REFERENCES public.businesses (id) ON DELETE CASCADE,
  staff_id       text NOT NULL,
  staff_name     text,
  type           text NOT NULL DEFAULT 'salary',
  amount         numeric(14,2) NOT NULL DEFAULT 0,
  month_key      text NOT NULL,
  payment_method text DEFAULT 'Cash',
  notes          text,
  payment_date   text,
  created_at     text DEFAULT (to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"')),
  changed_in     xid8
);
CREATE INDEX IF NOT EXISTS staff_payments_business_id_idx ON public.staff_payments (business_id, payment_date);
CREATE INDEX IF NOT EXISTS staff_payments_changed_in_idx ON public.staff_payments (business_id, changed_in);

-- Joins the shop tables: the access rules, the server role's row reader, the pulls and the
-- deleted business's cleanup all go by this list.
CREATE OR REPLACE FUNCTION public.tv_shop_tables() RETURNS SETOF text
LANGUAGE sql IMMUTABLE AS $$
  SELECT unnest(ARRAY[
    'customers', 'suppliers', 'transactions', 'cash_entries', 'expense_accounts', 'expense_entries',
    'expenses', 'products', 'stock_movements', 'staff_accounts', 'staff_attendance', 'invoices',
    'invoice_items', 'installments', 'installment_payments', 'reminders', 'bank_accounts',
    'loyalty_points', 'custom_categories', 'vouchers', 'voucher_items', 'voucher_entries',
    'voucher_audit_logs', 'fbr_settings', 'fbr_audit_logs', 'item_attributes', 'pos_held_bills',
    'pos_shifts', 'pos_settings', 'barcode_settings', 'recycle_bin_items', 'staff_payments'])
$$;

REVOKE ALL ON public.staff_payments FROM PUBLIC, anon;
GRANT SELECT, INSERT, UPDATE, DELETE ON public.staff_payments TO authenticated;
ALTER TABLE public.staff_payments ENABLE ROW LEVEL SECURITY;
CREATE POLICY staff_payments_business_access ON public.staff_payments FOR ALL TO authenticated
  USING (business_id = ANY ((SELECT public.tv_business_ids())::text[]))
  WITH CHECK (business_id = ANY ((SELECT public.tv_business_ids())::text[]));
-- A device writes payments by its level, as every shop table.
CREATE POLICY staff_payments_device_add ON public.staff_payments AS RESTRICTIVE FOR INSERT TO authenticated
  WITH CHECK ((SELECT public.tv_device_may('add')));
CREATE POLICY staff_payments_device_edit ON public.staff_payments AS RESTRICTIVE FOR UPDATE TO authenticated
  USING ((SELECT public.tv_device_may('edit'))) WITH CHECK ((SELECT public.tv_device_may('edit')));
CREATE POLICY staff_payments_device_delete ON public.staff_payments AS RESTRICTIVE FOR DELETE TO authenticated
  USING ((SELECT public.tv_device_may('delete')));

-- Announced once per statement, as every shop table.
CREATE OR REPLACE TRIGGER staff_payments_notify_inserts AFTER INSERT ON public.staff_payments
  REFERENCING NEW TABLE AS tv_new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.tv_notify_change('business_id');
CREATE OR REPLACE TRIGGER staff_payments_notify_updates AFTER UPDATE ON public.staff_payments
  REFERENCING OLD TABLE AS tv_old_rows NEW TABLE AS tv_new_rows FOR EACH STATEMENT EXECUTE FUNCTION public.tv_notify_change('business_id');
CREATE OR REPLACE TRIGGER staff_payments_notify_deletes AFTER DELETE ON public.staff_payments
  REFERENCING OLD TABLE AS tv_old_rows FOR EACH STATEMENT EXECUTE FUNCTION public.tv_notify_change('business_id');
CREATE OR REPLACE TRIGGER tv_change_stamp BEFORE INSERT OR UPDATE ON public.staff_payments
  FOR EACH ROW EXECUTE FUNCTION public.tv_stamp_row_change();
-- A delete is kept by id, so the counters' pulls learn of it, and a deleted id stays deleted: an
-- insert sent again after its first answer was lost never brings back a payment another counter
-- deleted meanwhile. A payment put back from the recycle bin after its delete went out returns
-- under the id every counter derives from it.
CREATE OR REPLACE TRIGGER tv_keep_deleted_row_id AFTER DELETE ON public.staff_payments
  FOR EACH ROW EXECUTE FUNCTION public.tv_keep_deleted_row_id();
CREATE OR REPLACE TRIGGER tv_refuse_deleted_row_id BEFORE INSERT ON public.staff_payments
  FOR EACH ROW EXECUTE FUNCTION public.tv_refuse_deleted_row_id();
