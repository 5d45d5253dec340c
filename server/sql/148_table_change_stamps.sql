-- Every table a counter pulls carries the transaction that last wrote each row, as products do,
-- so a counter asks only for the rows written since the point its last answer was read after
-- (public.sync_change_point). Products have theirs already. A row sent again as it is stays as
-- it is: it need not be pulled again, and the rules that let an unchanged row through (a cashier's
-- voucher sent again) still find it unchanged.
CREATE OR REPLACE FUNCTION public.tv_stamp_row_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'UPDATE' AND NEW IS NOT DISTINCT FROM OLD THEN
    RETURN NEW;
  END IF;
  NEW.changed_in := pg_current_xact_id();
  RETURN NEW;
END $$;

DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY[
    'bank_accounts', 'barcode_settings', 'cash_entries', 'customers', 'expense_accounts', 'expense_entries',
    'expenses', 'fbr_settings', 'installment_payments', 'installments', 'invoices', 'item_attributes',
    'loyalty_points', 'pos_held_bills', 'pos_settings', 'pos_shifts', 'recycle_bin_items', 'reminders',
    'staff_accounts', 'stock_movements', 'suppliers', 'transactions', 'voucher_audit_logs', 'voucher_entries',
    'voucher_items', 'vouchers']
  LOOP
    EXECUTE format('ALTER TABLE public.%I ADD COLUMN IF NOT EXISTS changed_in xid8', t);
    EXECUTE format('CREATE INDEX IF NOT EXISTS %I ON public.%I (business_id, changed_in)', t || '_changed_in_idx', t);
    EXECUTE format('DROP TRIGGER IF EXISTS tv_change_stamp ON public.%I', t);
    EXECUTE format('CREATE TRIGGER tv_change_stamp BEFORE INSERT OR UPDATE ON public.%I '
                   'FOR EACH ROW EXECUTE FUNCTION public.tv_stamp_row_change()', t);
  END LOOP;
END
$$;

-- A row deleted on the backend leaves its id among the deleted ones (kept for good, so a deleted
-- id is never taken again): each now names the transaction that deleted it, so a counter asking
-- from a point learns which of its rows went since. Ids kept before this carry this migration's
-- transaction, later than their own: asked from any earlier point, they are named once more.
ALTER TABLE public.tv_deleted_rows ADD COLUMN IF NOT EXISTS deleted_in xid8 DEFAULT pg_current_xact_id();
UPDATE public.tv_deleted_rows SET deleted_in = pg_current_xact_id() WHERE deleted_in IS NULL;
ALTER TABLE public.tv_deleted_rows ALTER COLUMN deleted_in SET NOT NULL;
CREATE INDEX IF NOT EXISTS tv_deleted_rows_since ON public.tv_deleted_rows (table_name, business_id, deleted_in);

-- The ids of the table's rows of the business deleted at or after the point, for a caller who may
-- read that business's rows (anyone else is told of none). A procedure counters call.
CREATE OR REPLACE FUNCTION public.sync_deleted_since(p_table text, p_business_id text, p_since text) RETURNS jsonb
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT coalesce(jsonb_agg(d.id ORDER BY d.id), '[]'::jsonb)
    FROM public.tv_deleted_rows d
   WHERE d.table_name = p_table AND d.business_id = p_business_id AND d.deleted_in >= p_since::xid8
     AND p_business_id IN (SELECT public.tv_accessible_business_ids())
$$;
REVOKE ALL ON FUNCTION public.sync_deleted_since(text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.sync_deleted_since(text, text, text) TO authenticated;

-- A deleted id taken again where nothing refuses it (a recycle bin entry) and deleted once more
-- names its latest delete.
CREATE OR REPLACE FUNCTION public.tv_keep_deleted_row_id() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_business text;
BEGIN
  IF TG_TABLE_NAME = 'invoice_items' THEN
    v_business := public.tv_bill_business(OLD.invoice_id);
    IF v_business IS NULL THEN
      RETURN OLD;
    END IF;
  ELSE
    v_business := OLD.business_id;
  END IF;
  INSERT INTO public.tv_deleted_rows (table_name, business_id, id) VALUES (TG_TABLE_NAME, v_business, OLD.id::text)
  ON CONFLICT (table_name, id, business_id) DO UPDATE SET deleted_in = excluded.deleted_in, deleted_at = excluded.deleted_at;
  RETURN OLD;
END
$$;
