-- The recycle bin of a business: a copy of each record deleted on any of its counters, kept 30
-- days so that any counter can put the record back. Item ids are unique per deletion.
CREATE TABLE IF NOT EXISTS public.recycle_bin_items (
  id                text PRIMARY KEY,
  business_id       text NOT NULL REFERENCES public.businesses (id) ON DELETE CASCADE,
  entity_type       text NOT NULL,
  module_category   text,
  title             text,
  amount_or_details text,
  deleted_at        text NOT NULL,
  original_data     text
);
CREATE INDEX IF NOT EXISTS recycle_bin_items_business_id_idx ON public.recycle_bin_items (business_id, deleted_at);

ALTER TABLE public.recycle_bin_items ENABLE ROW LEVEL SECURITY;
GRANT SELECT, INSERT, UPDATE, DELETE ON public.recycle_bin_items TO authenticated;
CREATE POLICY recycle_bin_items_business_access ON public.recycle_bin_items FOR ALL TO authenticated
  USING (business_id IN (SELECT public.tv_accessible_business_ids()))
  WITH CHECK (business_id IN (SELECT public.tv_accessible_business_ids()));
-- The device rules of the other shop tables are not applied here: an item is written as the copy
-- of a delete the device was allowed, and leaves once the record is back through its own table's
-- add rule, or when its 30 days are over, which any counter of the business may carry out.

CREATE OR REPLACE TRIGGER recycle_bin_items_notify AFTER INSERT OR UPDATE OR DELETE ON public.recycle_bin_items
  FOR EACH ROW EXECUTE FUNCTION public.tv_notify_change();
-- A purged or restored item stays gone: a counter that has not heard of it yet cannot send it back.
CREATE OR REPLACE TRIGGER tv_keep_deleted_row_id AFTER DELETE ON public.recycle_bin_items
  FOR EACH ROW EXECUTE FUNCTION public.tv_keep_deleted_row_id();
CREATE OR REPLACE TRIGGER tv_refuse_deleted_row_id BEFORE INSERT ON public.recycle_bin_items
  FOR EACH ROW EXECUTE FUNCTION public.tv_refuse_deleted_row_id();

CREATE OR REPLACE FUNCTION public.tv_shop_tables() RETURNS SETOF text
LANGUAGE sql IMMUTABLE AS $$
  SELECT unnest(ARRAY[
    'customers', 'suppliers', 'transactions', 'cash_entries', 'expense_accounts', 'expense_entries',
    'expenses', 'products', 'stock_movements', 'staff_accounts', 'staff_attendance', 'invoices',
    'invoice_items', 'installments', 'installment_payments', 'reminders', 'bank_accounts',
    'loyalty_points', 'custom_categories', 'vouchers', 'voucher_items', 'voucher_entries',
    'voucher_audit_logs', 'fbr_settings', 'fbr_audit_logs', 'item_attributes', 'pos_held_bills',
    'pos_shifts', 'pos_settings', 'barcode_settings', 'recycle_bin_items'])
$$;
