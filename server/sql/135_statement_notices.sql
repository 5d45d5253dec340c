-- Row changes are announced once per statement rather than once per row: a push of a thousand
-- rows ran the announcing function a thousand times. Each announcing table gets three statement
-- triggers (one event each, as transition tables require), and the function sends one notice per
-- changed row from the statement's transition tables: the very notices the row trigger sent, the
-- 7,000-byte cut included. A row trigger on the function still works (a table added later).

-- One row's notice as sent: large rows travel without their record; the server reads those itself.
-- Called on a column of a subquery kept apart (OFFSET 0), it is inlined into the statement.
CREATE OR REPLACE FUNCTION public.tv_row_notice(p_notice jsonb) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN octet_length(p_notice::text) > 7000
              THEN (p_notice - 'record' - 'old_record' || jsonb_build_object('truncated', true))::text
              ELSE p_notice::text END
$$;
-- Every role that writes an announcing table runs it (it reads nothing).
GRANT EXECUTE ON FUNCTION public.tv_row_notice(jsonb) TO anon, authenticated;

CREATE OR REPLACE FUNCTION public.tv_notify_change() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_new jsonb;
  v_old jsonb;
BEGIN
  IF TG_LEVEL = 'ROW' THEN
    v_new := CASE WHEN TG_OP = 'DELETE' THEN NULL ELSE to_jsonb(NEW) END;
    v_old := CASE WHEN TG_OP = 'INSERT' THEN NULL ELSE to_jsonb(OLD) END;
    PERFORM pg_notify('tv_row_changes', public.tv_row_notice(jsonb_build_object(
      'table', TG_TABLE_NAME, 'type', TG_OP, 'id', coalesce(v_new, v_old) ->> 'id', 'business_id', coalesce(v_new, v_old) ->> 'business_id',
      'record', v_new, 'old_record', v_old)));
  ELSIF TG_OP = 'INSERT' THEN
    PERFORM pg_notify('tv_row_changes', public.tv_row_notice(m))
      FROM (SELECT jsonb_build_object('table', TG_TABLE_NAME, 'type', TG_OP, 'id', r ->> 'id', 'business_id', r ->> 'business_id',
                                      'record', r, 'old_record', NULL::jsonb) AS m
              FROM (SELECT to_jsonb(n) AS r FROM tv_new_rows n OFFSET 0) AS changed OFFSET 0) AS notices;
  ELSIF TG_OP = 'UPDATE' THEN
    -- Ids are never changed by an update, so each row's old image is found by its id. Planned
    -- for each statement's own rows: a plan kept from a one-row update would join a thousand rows
    -- by a nested loop.
    EXECUTE 'SELECT count(pg_notify(''tv_row_changes'', public.tv_row_notice(m)))
               FROM (SELECT jsonb_build_object(''table'', $1, ''type'', $2, ''id'', r ->> ''id'', ''business_id'', r ->> ''business_id'',
                                               ''record'', r, ''old_record'', o) AS m
                       FROM (SELECT to_jsonb(n) AS r, to_jsonb(b) AS o FROM tv_new_rows n JOIN tv_old_rows b ON b.id = n.id OFFSET 0) AS changed
                     OFFSET 0) AS notices'
      USING TG_TABLE_NAME, TG_OP;
  ELSIF TG_OP = 'DELETE' THEN
    PERFORM pg_notify('tv_row_changes', public.tv_row_notice(m))
      FROM (SELECT jsonb_build_object('table', TG_TABLE_NAME, 'type', TG_OP, 'id', o ->> 'id', 'business_id', o ->> 'business_id',
                                      'record', NULL::jsonb, 'old_record', o) AS m
              FROM (SELECT to_jsonb(b) AS o FROM tv_old_rows b OFFSET 0) AS changed OFFSET 0) AS notices;
  END IF;
  RETURN NULL;
END $$;

DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT c.relname, t.tgname
             FROM pg_trigger t
             JOIN pg_class c ON c.oid = t.tgrelid
             JOIN pg_namespace s ON s.oid = c.relnamespace
             JOIN pg_proc p ON p.oid = t.tgfoid
            WHERE s.nspname = 'public' AND p.proname = 'tv_notify_change' AND NOT t.tgisinternal
              AND (t.tgtype & 1) = 1
            ORDER BY c.relname
  LOOP
    EXECUTE format('DROP TRIGGER %I ON public.%I', r.tgname, r.relname);
    EXECUTE format('CREATE TRIGGER %I AFTER INSERT ON public.%I REFERENCING NEW TABLE AS tv_new_rows '
                   'FOR EACH STATEMENT EXECUTE FUNCTION public.tv_notify_change()', r.relname || '_notify_inserts', r.relname);
    EXECUTE format('CREATE TRIGGER %I AFTER UPDATE ON public.%I REFERENCING OLD TABLE AS tv_old_rows NEW TABLE AS tv_new_rows '
                   'FOR EACH STATEMENT EXECUTE FUNCTION public.tv_notify_change()', r.relname || '_notify_updates', r.relname);
    EXECUTE format('CREATE TRIGGER %I AFTER DELETE ON public.%I REFERENCING OLD TABLE AS tv_old_rows '
                   'FOR EACH STATEMENT EXECUTE FUNCTION public.tv_notify_change()', r.relname || '_notify_deletes', r.relname);
  END LOOP;
END $$;
