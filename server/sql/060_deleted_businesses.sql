-- A deleted business stays deleted: its rows go with it, its stored files are let go, and its id
-- is never accepted again, from anyone. The id is printed on every receipt's QR code, so a new
-- business under an old id would otherwise inherit whatever still pointed at the old one.

-- The shop records: tables whose rows belong to one business. Requests read and write them as
-- the caller; the server's own role gets no access of its own to them (server role script).
CREATE OR REPLACE FUNCTION public.tv_shop_tables() RETURNS SETOF text
LANGUAGE sql IMMUTABLE AS $$
  SELECT unnest(ARRAY[
    'customers', 'suppliers', 'transactions', 'cash_entries', 'expense_accounts', 'expense_entries',
    'expenses', 'products', 'stock_movements', 'staff_accounts', 'staff_attendance', 'invoices',
    'invoice_items', 'installments', 'installment_payments', 'reminders', 'bank_accounts',
    'loyalty_points', 'custom_categories', 'vouchers', 'voucher_items', 'voucher_entries',
    'voucher_audit_logs', 'fbr_settings', 'fbr_audit_logs', 'item_attributes', 'pos_held_bills',
    'pos_shifts', 'pos_settings', 'barcode_settings'])
$$;

-- Ids of businesses that were deleted (or renamed away from). Only the triggers below read or
-- write it.
CREATE TABLE IF NOT EXISTS public.tv_retired_business_ids (
  id         text PRIMARY KEY,
  owner_id   text,
  retired_at timestamptz NOT NULL DEFAULT now()
);
REVOKE ALL ON public.tv_retired_business_ids FROM PUBLIC, anon, authenticated;
ALTER TABLE public.tv_retired_business_ids ENABLE ROW LEVEL SECURITY;

-- Files stored under a business's folders name their business here, so they can go with it.
ALTER TABLE storage.objects ADD COLUMN IF NOT EXISTS business_id text;
UPDATE storage.objects
   SET business_id = regexp_replace(split_part(name, '/', 2), '^(.+)\.[^.]*$', '\1')
 WHERE business_id IS NULL
   AND split_part(name, '/', 1) IN ('retail_sync', 'categories', 'product_images', 'business_logos',
                                    'staff_accounts', 'staff_attendance', 'salary_slips');
CREATE INDEX IF NOT EXISTS objects_business_id ON storage.objects (business_id) WHERE business_id IS NOT NULL;

-- Files whose object is gone but whose bytes are still on disk; the storage handler removes
-- them before it stores new bytes.
CREATE TABLE IF NOT EXISTS storage.purge (
  bucket    text NOT NULL,
  name      text NOT NULL,
  queued_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (bucket, name)
);

-- Businesses deleted before this step left their rows and files behind: their ids are retired
-- and what they left goes, as a delete does from now on.
INSERT INTO public.tv_retired_business_ids (id)
SELECT DISTINCT o.business_id FROM storage.objects o
 WHERE o.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM public.businesses b WHERE b.id = o.business_id)
ON CONFLICT (id) DO NOTHING;
INSERT INTO storage.purge (bucket, name)
SELECT o.bucket, o.name FROM storage.objects o
 WHERE o.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM public.businesses b WHERE b.id = o.business_id)
ON CONFLICT DO NOTHING;
DELETE FROM storage.objects o
 WHERE o.business_id IS NOT NULL AND NOT EXISTS (SELECT 1 FROM public.businesses b WHERE b.id = o.business_id);

-- Every row that names a business references it and is deleted with it. The business row must
-- exist before its rows anyway (the access rules ask for it), so no legitimate push is refused.
DO $$
DECLARE
  t text;
BEGIN
  FOR t IN
    SELECT c.table_name FROM information_schema.columns c
     WHERE c.table_schema = 'public' AND c.column_name = 'business_id'
       AND c.table_name IN (SELECT public.tv_shop_tables() UNION ALL VALUES ('device_sessions'), ('device_link_pins'))
     ORDER BY c.table_name
  LOOP
    EXECUTE format('INSERT INTO public.tv_retired_business_ids (id) SELECT DISTINCT x.business_id FROM public.%I x '
                   'WHERE NOT EXISTS (SELECT 1 FROM public.businesses b WHERE b.id = x.business_id) '
                   'ON CONFLICT (id) DO NOTHING', t);
    EXECUTE format('DELETE FROM public.%I x WHERE NOT EXISTS (SELECT 1 FROM public.businesses b WHERE b.id = x.business_id)', t);
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = t || '_business_id_fkey'
                                                 AND conrelid = format('public.%I', t)::regclass) THEN
      EXECUTE format('ALTER TABLE public.%I ADD CONSTRAINT %I FOREIGN KEY (business_id) '
                     'REFERENCES public.businesses (id) ON DELETE CASCADE', t, t || '_business_id_fkey');
    END IF;
  END LOOP;
END $$;

-- A retired id is refused to everyone, its former owner included: a device that still holds the
-- business would otherwise bring it back with its next push.
CREATE OR REPLACE FUNCTION public.tv_refuse_retired_business_id() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM public.tv_retired_business_ids WHERE id = NEW.id) THEN
    RAISE EXCEPTION 'business % was deleted; its id cannot be used again', NEW.id
      USING ERRCODE = '42501', HINT = 'Create the business under a new id.';
  END IF;
  RETURN NEW;
END $$;

-- The old id of a deleted business (or of one given a new id) is retired, and the files stored
-- under it are queued for removal.
CREATE OR REPLACE FUNCTION public.tv_retire_business_id() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.id = OLD.id THEN
    RETURN NULL;
  END IF;
  INSERT INTO public.tv_retired_business_ids (id, owner_id) VALUES (OLD.id, OLD.owner_id)
  ON CONFLICT (id) DO NOTHING;
  WITH gone AS (DELETE FROM storage.objects WHERE business_id = OLD.id RETURNING bucket, name)
  INSERT INTO storage.purge (bucket, name) SELECT bucket, name FROM gone
  ON CONFLICT DO NOTHING;
  RETURN NULL;
END $$;

CREATE OR REPLACE TRIGGER businesses_refuse_retired_id BEFORE INSERT OR UPDATE OF id ON public.businesses
  FOR EACH ROW EXECUTE FUNCTION public.tv_refuse_retired_business_id();
CREATE OR REPLACE TRIGGER businesses_retire_id AFTER DELETE OR UPDATE OF id ON public.businesses
  FOR EACH ROW EXECUTE FUNCTION public.tv_retire_business_id();
