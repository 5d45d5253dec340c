-- Each notice was built as jsonb: the row turned into jsonb (its keys sorted), copied into the
-- notice's object (sorted again), and that object turned into text twice, once to measure it and
-- once to queue it. The hub reads a notice as JSON and nothing else, so the same fields now go
-- out as JSON text built straight from the rows: a third of the work per row. The cut of a large
-- notice is measured on the text as queued.
--
-- A statement that changed no row of its kind (the insert half of an upsert whose rows all
-- existed, an update or delete that matched nothing) queues nothing and stops before planning
-- anything.
--
-- A trigger function cannot name a column its table lacks, even in a branch it never takes for
-- that table: each trigger says with its argument whether its table has a business_id.

SET LOCAL search_path = "$user", public, extensions;

-- A row's notice as queued: a large one travels without the row's images (the hub reads the row
-- itself). Called on a column of a subquery kept apart (OFFSET 0), it is inlined into the statement.
CREATE OR REPLACE FUNCTION public.tv_notice_text(p_notice text, p_table text, p_type text, p_id text, p_business text)
RETURNS text LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN octet_length(p_notice) > 7000
              THEN json_build_object('table', p_table, 'type', p_type, 'id', p_id, 'business_id', p_business, 'truncated', true)::text
              ELSE p_notice END
$$;
GRANT EXECUTE ON FUNCTION public.tv_notice_text(text, text, text, text, text) TO anon, authenticated;

CREATE OR REPLACE FUNCTION public.tv_notify_change() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp SET enable_nestloop = off AS $$
DECLARE
  v_new jsonb;
  v_old jsonb;
  v_business boolean := TG_NARGS > 0 AND TG_ARGV[0] = 'business_id';
BEGIN
  IF TG_LEVEL = 'ROW' THEN
    v_new := CASE WHEN TG_OP = 'DELETE' THEN NULL ELSE to_jsonb(NEW) END;
    v_old := CASE WHEN TG_OP = 'INSERT' THEN NULL ELSE to_jsonb(OLD) END;
    INSERT INTO realtime.pending_changes (payload) VALUES (public.tv_row_notice(jsonb_build_object(
      'table', TG_TABLE_NAME, 'type', TG_OP, 'id', coalesce(v_new, v_old) ->> 'id', 'business_id', coalesce(v_new, v_old) ->> 'business_id',
      'record', v_new, 'old_record', v_old)));
    RETURN NULL;
  END IF;
  IF TG_OP = 'INSERT' THEN
    IF NOT EXISTS (SELECT FROM tv_new_rows) THEN
      RETURN NULL;
    END IF;
    IF v_business THEN
      INSERT INTO realtime.pending_changes (payload)
      SELECT public.tv_notice_text(t, TG_TABLE_NAME, TG_OP, i, bz)
        FROM (SELECT n.id::text AS i, n.business_id::text AS bz,
                     json_build_object('table', TG_TABLE_NAME, 'type', TG_OP, 'id', n.id::text, 'business_id', n.business_id::text,
                                       'record', row_to_json(n), 'old_record', NULL::json)::text AS t
                FROM tv_new_rows n OFFSET 0) AS notices;
    ELSE
      INSERT INTO realtime.pending_changes (payload)
      SELECT public.tv_notice_text(t, TG_TABLE_NAME, TG_OP, i, bz)
        FROM (SELECT n.id::text AS i, NULL::text AS bz,
                     json_build_object('table', TG_TABLE_NAME, 'type', TG_OP, 'id', n.id::text, 'business_id', NULL::text,
                                       'record', row_to_json(n), 'old_record', NULL::json)::text AS t
                FROM tv_new_rows n OFFSET 0) AS notices;
    END IF;
  ELSIF TG_OP = 'UPDATE' THEN
    IF NOT EXISTS (SELECT FROM tv_new_rows) THEN
      RETURN NULL;
    END IF;
    -- Ids are never changed by an update, so each row's old image is found by its id.
    IF v_business THEN
      INSERT INTO realtime.pending_changes (payload)
      SELECT public.tv_notice_text(t, TG_TABLE_NAME, TG_OP, i, bz)
        FROM (SELECT n.id::text AS i, n.business_id::text AS bz,
                     json_build_object('table', TG_TABLE_NAME, 'type', TG_OP, 'id', n.id::text, 'business_id', n.business_id::text,
                                       'record', row_to_json(n), 'old_record', row_to_json(b))::text AS t
                FROM tv_new_rows n JOIN tv_old_rows b ON b.id = n.id OFFSET 0) AS notices;
    ELSE
      INSERT INTO realtime.pending_changes (payload)
      SELECT public.tv_notice_text(t, TG_TABLE_NAME, TG_OP, i, bz)
        FROM (SELECT n.id::text AS i, NULL::text AS bz,
                     json_build_object('table', TG_TABLE_NAME, 'type', TG_OP, 'id', n.id::text, 'business_id', NULL::text,
                                       'record', row_to_json(n), 'old_record', row_to_json(b))::text AS t
                FROM tv_new_rows n JOIN tv_old_rows b ON b.id = n.id OFFSET 0) AS notices;
    END IF;
  ELSIF TG_OP = 'DELETE' THEN
    IF NOT EXISTS (SELECT FROM tv_old_rows) THEN
      RETURN NULL;
    END IF;
    IF v_business THEN
      INSERT INTO realtime.pending_changes (payload)
      SELECT public.tv_notice_text(t, TG_TABLE_NAME, TG_OP, i, bz)
        FROM (SELECT b.id::text AS i, b.business_id::text AS bz,
                     json_build_object('table', TG_TABLE_NAME, 'type', TG_OP, 'id', b.id::text, 'business_id', b.business_id::text,
                                       'record', NULL::json, 'old_record', row_to_json(b))::text AS t
                FROM tv_old_rows b OFFSET 0) AS notices;
    ELSE
      INSERT INTO realtime.pending_changes (payload)
      SELECT public.tv_notice_text(t, TG_TABLE_NAME, TG_OP, i, bz)
        FROM (SELECT b.id::text AS i, NULL::text AS bz,
                     json_build_object('table', TG_TABLE_NAME, 'type', TG_OP, 'id', b.id::text, 'business_id', NULL::text,
                                       'record', NULL::json, 'old_record', row_to_json(b))::text AS t
                FROM tv_old_rows b OFFSET 0) AS notices;
    END IF;
  END IF;
  RETURN NULL;
END $$;


DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT c.relname, t.tgname, t.tgtype,
                  EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attname = 'business_id' AND NOT a.attisdropped) AS business
             FROM pg_trigger t
             JOIN pg_class c ON c.oid = t.tgrelid
             JOIN pg_namespace s ON s.oid = c.relnamespace
             JOIN pg_proc p ON p.oid = t.tgfoid
            WHERE s.nspname = 'public' AND p.proname = 'tv_notify_change' AND NOT t.tgisinternal
              AND (t.tgtype & 1) = 0
            ORDER BY c.relname, t.tgname
  LOOP
    EXECUTE format('DROP TRIGGER %I ON public.%I', r.tgname, r.relname);
    EXECUTE format('CREATE TRIGGER %I AFTER %s ON public.%I REFERENCING %s FOR EACH STATEMENT EXECUTE FUNCTION public.tv_notify_change(%s)',
                   r.tgname,
                   CASE WHEN (r.tgtype & 4) <> 0 THEN 'INSERT' WHEN (r.tgtype & 8) <> 0 THEN 'DELETE' ELSE 'UPDATE' END,
                   r.relname,
                   CASE WHEN (r.tgtype & 4) <> 0 THEN 'NEW TABLE AS tv_new_rows'
                        WHEN (r.tgtype & 8) <> 0 THEN 'OLD TABLE AS tv_old_rows'
                        ELSE 'OLD TABLE AS tv_old_rows NEW TABLE AS tv_new_rows' END,
                   CASE WHEN r.business THEN quote_literal('business_id') ELSE '' END);
  END LOOP;
END $$;
