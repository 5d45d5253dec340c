-- Ids that belong to one business. The settings rows whose id a counter derives from its
-- business (the POS and label settings take the business id itself, the tax profile "fbr_" and a
-- hash of it) are stored only under that business, so another shop that knows the business id
-- cannot take them first. And a deleted id stays deleted in the business it was deleted in only:
-- the kept ids name their business, so one shop's deletes never refuse another shop's inserts.

-- The tax profile's id as the counters derive it: FNV-1a (64 bits) over the business id's UTF-8
-- bytes, the top bit cleared, in decimal after "fbr_".
CREATE OR REPLACE FUNCTION public.tv_fbr_settings_id(p_business_id text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT SET search_path = pg_catalog AS $$
DECLARE
  c_two_to_64 constant numeric := 18446744073709551616;
  v_bytes bytea := convert_to(p_business_id, 'UTF8');
  v_hash numeric := 14695981039346656037;
  v_low integer;
BEGIN
  FOR i IN 0 .. length(v_bytes) - 1 LOOP
    -- A byte is mixed into the low eight bits only.
    v_low := (v_hash % 256)::integer;
    v_hash := v_hash - v_low + (v_low # get_byte(v_bytes, i));
    v_hash := (v_hash * 1099511628211) % c_two_to_64;
  END LOOP;
  RETURN 'fbr_' || (v_hash % 9223372036854775808)::text;
END $$;

-- The tables whose row ids are derived from their business, and whether an id is its business's.
CREATE OR REPLACE FUNCTION public.tv_derived_id_tables() RETURNS SETOF text
LANGUAGE sql IMMUTABLE AS $$
  SELECT unnest(ARRAY['pos_settings', 'barcode_settings', 'fbr_settings'])
$$;

CREATE OR REPLACE FUNCTION public.tv_id_is_of_business(p_table text, p_id text, p_business_id text) RETURNS boolean
LANGUAGE sql IMMUTABLE SET search_path = public, pg_catalog AS $$
  SELECT CASE p_table
    WHEN 'pos_settings' THEN p_id = p_business_id
    WHEN 'barcode_settings' THEN p_id = p_business_id
    -- A profile read back without an id is given "fbr_" and its business id.
    WHEN 'fbr_settings' THEN p_id IN (public.tv_fbr_settings_id(p_business_id), 'fbr_' || p_business_id)
    ELSE true
  END
$$;

-- Rows stored before keep their ids; a new row, or one given another id or business, must carry
-- its own business's id.
CREATE OR REPLACE FUNCTION public.tv_refuse_foreign_derived_id() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF (TG_OP = 'INSERT' OR NEW.id IS DISTINCT FROM OLD.id OR NEW.business_id IS DISTINCT FROM OLD.business_id)
     AND NOT coalesce(public.tv_id_is_of_business(TG_TABLE_NAME, NEW.id, NEW.business_id), false) THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'This settings id is not the id of its business',
      DETAIL = format('%s %s is not the id of business %s', TG_TABLE_NAME, NEW.id, NEW.business_id);
  END IF;
  RETURN NEW;
END $$;
REVOKE ALL ON FUNCTION public.tv_fbr_settings_id(text) FROM PUBLIC;
REVOKE ALL ON FUNCTION public.tv_id_is_of_business(text, text, text) FROM PUBLIC;
REVOKE ALL ON FUNCTION public.tv_refuse_foreign_derived_id() FROM PUBLIC;

DO $$
DECLARE
  t text;
BEGIN
  FOR t IN SELECT public.tv_derived_id_tables() LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS tv_id_of_its_business ON public.%I', t);
    EXECUTE format('CREATE TRIGGER tv_id_of_its_business BEFORE INSERT OR UPDATE OF id, business_id ON public.%I '
                   'FOR EACH ROW EXECUTE FUNCTION public.tv_refuse_foreign_derived_id()', t);
  END LOOP;
END $$;

---------------------------------------------------------------------------------------------------
-- A kept id names the business its row was deleted in. Ids kept before this name none and stay
-- refused in every business, as they were; those of derived ids go: they could have been left by
-- any shop, and only ever locked out the business the id is derived from.
ALTER TABLE public.tv_deleted_rows ADD COLUMN IF NOT EXISTS business_id text;
ALTER TABLE public.tv_deleted_rows DROP CONSTRAINT IF EXISTS tv_deleted_rows_pkey;
DELETE FROM public.tv_deleted_rows WHERE business_id IS NULL AND table_name IN (SELECT public.tv_derived_id_tables());
CREATE UNIQUE INDEX IF NOT EXISTS tv_deleted_rows_key ON public.tv_deleted_rows (table_name, id, business_id) NULLS NOT DISTINCT;

-- The business of a bill, which its lines have none of their own. The server's role reads it as
-- the realtime reader does; nothing else runs while it may.
CREATE OR REPLACE FUNCTION public.tv_bill_business(p_invoice_id text) RETURNS text
LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
  v_reader text := current_setting('tv.row_reader', true);
  v_business text;
BEGIN
  PERFORM set_config('tv.row_reader', 'on', true);
  SELECT i.business_id INTO v_business FROM public.invoices i WHERE i.id = p_invoice_id;
  PERFORM set_config('tv.row_reader', coalesce(v_reader, ''), true);
  RETURN v_business;
END $$;
REVOKE ALL ON FUNCTION public.tv_bill_business(text) FROM PUBLIC;

-- A bill line deleted with its bill keeps no id of its own: it comes back only with its bill,
-- whose id is kept.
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
  ON CONFLICT (table_name, id, business_id) DO NOTHING;
  RETURN OLD;
END
$$;

-- An insert is refused when its id was deleted in the row's own business. A bill line whose bill
-- is not stored cannot be stored anyway; it is answered as deleted when its bill was deleted.
-- The look-ups compare text of the key's collation, so they use its index (a trigger's table name
-- is of type name, collation "C").
CREATE OR REPLACE FUNCTION public.tv_refuse_deleted_row_id() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_table text := TG_TABLE_NAME::text COLLATE "default";
  v_business text;
  v_gone boolean;
BEGIN
  IF v_table = 'invoice_items' THEN
    v_business := public.tv_bill_business(NEW.invoice_id);
  ELSE
    v_business := NEW.business_id;
  END IF;
  IF v_business IS NULL AND v_table = 'invoice_items' THEN
    v_gone := EXISTS (SELECT 1 FROM public.tv_deleted_rows d
                       WHERE (d.table_name = 'invoices' AND d.id = NEW.invoice_id::text)
                          OR (d.table_name = v_table AND d.id = NEW.id::text));
  ELSE
    v_gone := EXISTS (SELECT 1 FROM public.tv_deleted_rows d
                       WHERE d.table_name = v_table AND d.id = NEW.id::text
                         AND (d.business_id = v_business OR d.business_id IS NULL));
  END IF;
  IF v_gone THEN
    RAISE EXCEPTION USING ERRCODE = 'PT410', MESSAGE = 'This record was deleted on another counter',
      DETAIL = format('%s %s', TG_TABLE_NAME, NEW.id);
  END IF;
  RETURN NEW;
END
$$;
REVOKE ALL ON FUNCTION public.tv_keep_deleted_row_id() FROM PUBLIC;
REVOKE ALL ON FUNCTION public.tv_refuse_deleted_row_id() FROM PUBLIC;
