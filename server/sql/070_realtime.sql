-- What the realtime hub asks of a row change: the row as it now stands and the accounts whose
-- sessions may read it, in one statement however many sockets subscribe. The hub then hands the
-- row to the subscribers of those accounts only. Its own schema, closed to the API roles: these
-- functions see every row.
CREATE SCHEMA IF NOT EXISTS realtime;
REVOKE ALL ON SCHEMA realtime FROM PUBLIC;

-- The accounts that the row-level policies of the public tables let read this row, read off the
-- row itself: the owner of the row's business, or the account the row names. Keep it beside
-- those policies: a table with a rule not listed here reaches nobody.
CREATE OR REPLACE FUNCTION realtime.row_readers(p_table text, p_row jsonb) RETURNS text[]
LANGUAGE sql STABLE SET search_path = public, pg_temp AS $$
  SELECT CASE
    WHEN p_row IS NULL THEN '{}'::text[]
    WHEN p_table = 'businesses' THEN ARRAY[p_row ->> 'owner_id']
    WHEN p_table = 'profiles' THEN ARRAY[p_row ->> 'id']
    WHEN p_table IN ('wallet_transactions', 'user_device_tokens') THEN ARRAY[p_row ->> 'user_id']
    WHEN p_table = 'referrals' THEN ARRAY[p_row ->> 'referrer_id', p_row ->> 'referred_id']
    WHEN p_table = 'invoice_items' THEN
      ARRAY(SELECT b.owner_id FROM public.invoices i JOIN public.businesses b ON b.id = i.business_id
            WHERE i.id = p_row ->> 'invoice_id')
    WHEN p_table = 'device_pairing_attempts' THEN '{}'::text[]
    WHEN p_row ? 'business_id' THEN
      ARRAY(SELECT b.owner_id FROM public.businesses b WHERE b.id = p_row ->> 'business_id')
    ELSE '{}'::text[]
  END
$$;

-- Tables every signed-in account reads (operator broadcasts and settings).
CREATE OR REPLACE FUNCTION realtime.read_by_everyone(p_table text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT p_table IN ('admin_notifications', 'admin_config')
$$;

-- One row change as the hub delivers it: {"record": the row now (the old one for a delete),
-- "readers": [account ids], "everyone": bool}. An update reaches only accounts that could read
-- the row both before and after it, so an old image never travels to a new reader. NULL when the
-- row is gone again or the table does not announce changes.
CREATE OR REPLACE FUNCTION realtime.row_change(p_table text, p_type text, p_id text, p_old jsonb) RETURNS text
LANGUAGE plpgsql STABLE SET search_path = public, pg_temp AS $$
DECLARE
  v_id_type regtype;
  v_row jsonb;
  v_readers text[];
BEGIN
  SELECT a.atttypid::regtype INTO v_id_type
  FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace
  WHERE n.nspname = 'public' AND c.relname = p_table AND a.attname = 'id' AND NOT a.attisdropped
    AND EXISTS (SELECT 1 FROM pg_trigger t JOIN pg_proc p ON p.oid = t.tgfoid
                WHERE t.tgrelid = c.oid AND p.proname = 'tv_notify_change');
  IF v_id_type IS NULL THEN
    RETURN NULL;
  END IF;
  IF p_type = 'DELETE' THEN
    v_row := p_old;
  ELSE
    EXECUTE format('SELECT to_jsonb(t) FROM public.%I t WHERE t.id = $1::%s', p_table, v_id_type) INTO v_row USING p_id;
  END IF;
  IF v_row IS NULL THEN
    RETURN NULL;
  END IF;
  v_readers := realtime.row_readers(p_table, v_row);
  IF p_type = 'UPDATE' AND p_old IS NOT NULL THEN
    v_readers := ARRAY(SELECT unnest(v_readers) INTERSECT SELECT unnest(realtime.row_readers(p_table, p_old)));
  END IF;
  RETURN json_build_object('record', v_row,
                           'readers', (SELECT coalesce(json_agg(DISTINCT r), '[]') FROM unnest(v_readers) r WHERE r IS NOT NULL),
                           'everyone', realtime.read_by_everyone(p_table))::text;
END $$;

REVOKE ALL ON ALL FUNCTIONS IN SCHEMA realtime FROM PUBLIC;
