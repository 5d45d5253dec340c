-- The announcing function cost writers more than their own statements. Two fixes, with the same
-- queued texts:
-- * A row's notice text was built by a call per row: a function declared IMMUTABLE is inlined
--   only when all it calls is immutable too, and jsonb_build_object is not. Declared STABLE (as
--   what it calls is), it becomes part of the statement.
-- * An update's notices were planned afresh by every statement, so that a plan kept from a
--   one-row update would not join a thousand rows by a nested loop. The statement is kept now,
--   and the function never joins by nested loop, whatever the first statement's size.
CREATE OR REPLACE FUNCTION public.tv_row_notice(p_notice jsonb) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN octet_length(p_notice::text) > 7000
              THEN (p_notice - 'record' - 'old_record' || jsonb_build_object('truncated', true))::text
              ELSE p_notice::text END
$$;

-- As before, it runs as its owner, the server's role: callers add to the queue only through it.
CREATE OR REPLACE FUNCTION public.tv_notify_change() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp SET enable_nestloop = off AS $$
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
    -- Ids are never changed by an update, so each row's old image is found by its id.
    INSERT INTO realtime.pending_changes (payload)
    SELECT public.tv_row_notice(m)
      FROM (SELECT jsonb_build_object('table', TG_TABLE_NAME, 'type', TG_OP, 'id', r ->> 'id', 'business_id', r ->> 'business_id',
                                      'record', r, 'old_record', o) AS m
              FROM (SELECT to_jsonb(n) AS r, to_jsonb(b) AS o FROM tv_new_rows n JOIN tv_old_rows b ON b.id = n.id OFFSET 0) AS changed
            OFFSET 0) AS notices;
  ELSIF TG_OP = 'DELETE' THEN
    INSERT INTO realtime.pending_changes (payload)
    SELECT public.tv_row_notice(m)
      FROM (SELECT jsonb_build_object('table', TG_TABLE_NAME, 'type', TG_OP, 'id', o ->> 'id', 'business_id', o ->> 'business_id',
                                      'record', NULL::jsonb, 'old_record', o) AS m
              FROM (SELECT to_jsonb(b) AS o FROM tv_old_rows b OFFSET 0) AS changed OFFSET 0) AS notices;
  END IF;
  RETURN NULL;
END $$;
