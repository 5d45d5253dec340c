-- Live rows follow the credential, not only its account: a linked device receives the rows of
-- its own business while the owner lets it, a session that ended receives nothing, and a row
-- says which business it belongs to, so the hub carries it only on that business's channels.
-- The hub asks once per row change, for every socket that subscribes to the table at once.

-- The business a row belongs to, read off the row as realtime.row_readers reads its owner; NULL
-- for rows of an account rather than of a business.
CREATE OR REPLACE FUNCTION realtime.row_business(p_table text, p_row jsonb) RETURNS text
LANGUAGE sql STABLE SET search_path = public, pg_temp AS $$
  SELECT CASE
    WHEN p_row IS NULL OR p_table = 'device_pairing_attempts' THEN NULL
    WHEN p_table = 'businesses' THEN p_row ->> 'id'
    WHEN p_table = 'invoice_items' THEN
      (SELECT i.business_id FROM public.invoices i WHERE i.id = p_row ->> 'invoice_id')
    WHEN p_row ? 'business_id' THEN p_row ->> 'business_id'
  END
$$;

-- Which of these sessions may read the row now. The owner's own sessions read what their account
-- reads. A linked device reads the rows of its own business and its account's own rows, never
-- its owner's profile or pairing PINs (their policies keep both from devices), and while paused
-- nothing but its own device row, so it learns of the resume. A signed-out, revoked or blocked
-- session, and a removed device's, reads nothing.
CREATE OR REPLACE FUNCTION realtime.session_readers(p_table text, p_row jsonb, p_sessions uuid[]) RETURNS uuid[]
LANGUAGE sql STABLE SET search_path = public, pg_temp AS $$
  SELECT coalesce(array_agg(s.id), '{}')
    FROM auth.sessions s
    LEFT JOIN public.device_sessions d ON d.id = s.device_session_id
    CROSS JOIN (SELECT realtime.row_readers(p_table, p_row) AS readers, realtime.row_business(p_table, p_row) AS business) r
   WHERE p_row IS NOT NULL AND s.id = ANY (p_sessions)
     AND auth.session_status(s.id, s.user_id) = 'live'
     AND (realtime.read_by_everyone(p_table) OR s.user_id::text = ANY (r.readers))
     AND (s.device_session_id IS NULL
          OR (p_table = 'device_sessions' AND p_row ->> 'id' = d.id::text)
          OR (d.is_active IS TRUE AND p_table NOT IN ('profiles', 'device_link_pins')
              AND (r.business IS NULL OR r.business = d.business_id)))
$$;

-- One row change as the hub delivers it to the sessions `p_sessions`: {"record": the row now (the
-- old one for a delete), "business": the business it belongs to or null, "sessions": those that
-- may read it}. An update reaches only sessions that could read the row both before and after
-- it, and belongs to a business only if it stayed in it. NULL when the row is gone again or the
-- table does not announce changes.
CREATE OR REPLACE FUNCTION realtime.row_delivery(p_table text, p_type text, p_id text, p_old jsonb, p_sessions uuid[]) RETURNS text
LANGUAGE plpgsql STABLE SET search_path = public, pg_temp AS $$
DECLARE
  v_row jsonb := (realtime.row_change(p_table, p_type, p_id, p_old)::jsonb) -> 'record';
  v_business text;
  v_sessions uuid[];
BEGIN
  IF v_row IS NULL THEN
    RETURN NULL;
  END IF;
  v_business := realtime.row_business(p_table, v_row);
  v_sessions := realtime.session_readers(p_table, v_row, p_sessions);
  IF p_type = 'UPDATE' AND p_old IS NOT NULL THEN
    v_sessions := ARRAY(SELECT unnest(v_sessions) INTERSECT SELECT unnest(realtime.session_readers(p_table, p_old, p_sessions)));
    IF realtime.row_business(p_table, p_old) IS DISTINCT FROM v_business THEN
      v_business := NULL;
    END IF;
  END IF;
  RETURN json_build_object('record', v_row, 'business', v_business, 'sessions', to_json(v_sessions))::text;
END $$;

REVOKE ALL ON ALL FUNCTIONS IN SCHEMA realtime FROM PUBLIC;
