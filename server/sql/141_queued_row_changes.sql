-- Row changes wait in a queue instead of going out as notices. A transaction that sent a notice
-- takes, as it commits, a lock shared by the whole database, so every writing request committed
-- one at a time. The server's realtime hub empties the queue as soon as a request of its own has
-- committed, and every moment for changes made by anything else. Nothing needs the queue after a
-- crash (the hub's subscribers read again when they come back), so it is not logged.
CREATE UNLOGGED TABLE IF NOT EXISTS realtime.pending_changes (
  seq bigserial NOT NULL,
  payload text NOT NULL
);

-- The very texts the notices carried. It runs as its owner, the server's role: callers may add to
-- the queue only through it, and never reach the hub's schema themselves.
CREATE OR REPLACE FUNCTION public.tv_notify_change() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_new jsonb;
  v_old jsonb;
BEGIN
  IF TG_LEVEL = 'ROW' THEN
    v_new := CASE WHEN TG_OP = 'DELETE' THEN NULL ELSE to_jsonb(NEW) END;
    v_old := CASE WHEN TG_OP = 'INSERT' THEN NULL ELSE to_jsonb(OLD) END;
    INSERT INTO realtime.pending_changes (payload) VALUES (public.tv_row_notice(jsonb_build_object(
      'table', TG_TABLE_NAME, 'type', TG_OP, 'id', coalesce(v_new, v_old) ->> 'id', 'business_id', coalesce(v_new, v_old) ->> 'business_id',
      'record', v_new, 'old_record', v_old)));
  ELSIF TG_OP = 'INSERT' THEN
    INSERT INTO realtime.pending_changes (payload)
    SELECT public.tv_row_notice(m)
      FROM (SELECT jsonb_build_object('table', TG_TABLE_NAME, 'type', TG_OP, 'id', r ->> 'id', 'business_id', r ->> 'business_id',
                                      'record', r, 'old_record', NULL::jsonb) AS m
              FROM (SELECT to_jsonb(n) AS r FROM tv_new_rows n OFFSET 0) AS changed OFFSET 0) AS notices;
  ELSIF TG_OP = 'UPDATE' THEN
    -- Ids are never changed by an update, so each row's old image is found by its id. Planned
    -- for each statement's own rows: a plan kept from a one-row update would join a thousand rows
    -- by a nested loop.
    EXECUTE 'INSERT INTO realtime.pending_changes (payload)
             SELECT public.tv_row_notice(m)
               FROM (SELECT jsonb_build_object(''table'', $1, ''type'', $2, ''id'', r ->> ''id'', ''business_id'', r ->> ''business_id'',
                                               ''record'', r, ''old_record'', o) AS m
                       FROM (SELECT to_jsonb(n) AS r, to_jsonb(b) AS o FROM tv_new_rows n JOIN tv_old_rows b ON b.id = n.id OFFSET 0) AS changed
                     OFFSET 0) AS notices'
      USING TG_TABLE_NAME, TG_OP;
  ELSIF TG_OP = 'DELETE' THEN
    INSERT INTO realtime.pending_changes (payload)
    SELECT public.tv_row_notice(m)
      FROM (SELECT jsonb_build_object('table', TG_TABLE_NAME, 'type', TG_OP, 'id', o ->> 'id', 'business_id', o ->> 'business_id',
                                      'record', NULL::jsonb, 'old_record', o) AS m
              FROM (SELECT to_jsonb(b) AS o FROM tv_old_rows b OFFSET 0) AS changed OFFSET 0) AS notices;
  END IF;
  RETURN NULL;
END $$;
