-- A counter's queued edits of one shop table, applied in one statement. Each row names its id and
-- only the columns that changed there, so a column edited meanwhile on another counter and not
-- on this one keeps that edit. The rows may differ in the columns they carry. It runs as the
-- caller, under row-level security, and answers the ids it updated: a row that is not there, or
-- that the caller may not see, is left out, and the counter sends that one on its own.
CREATE OR REPLACE FUNCTION public.sync_update_rows(p_table text, p_rows json) RETURNS SETOF text
LANGUAGE plpgsql SECURITY INVOKER SET search_path = public AS $$
DECLARE
  known text[];
  wanted text[];
  col text;
  sets text[] := ARRAY[]::text[];
BEGIN
  IF p_table IS NULL OR p_table NOT IN (SELECT public.tv_shop_tables()) THEN
    RAISE EXCEPTION USING ERRCODE = 'PT422', MESSAGE = format('Rows of %s are not updated together', coalesce(p_table, 'no table'));
  END IF;
  IF p_rows IS NULL OR json_typeof(p_rows) <> 'array' THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'The rows are one JSON array of objects';
  END IF;
  IF EXISTS (SELECT 1 FROM json_array_elements(p_rows) e WHERE json_typeof(e) <> 'object' OR e->>'id' IS NULL) THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Every row is an object with its id';
  END IF;
  SELECT array_agg(a.attname::text) INTO known
    FROM pg_attribute a
   WHERE a.attrelid = format('public.%I', p_table)::regclass AND a.attnum > 0 AND NOT a.attisdropped;
  SELECT array_agg(DISTINCT k) INTO wanted
    FROM json_array_elements(p_rows) e, json_object_keys(e) k
   WHERE k <> 'id';
  IF wanted IS NULL THEN
    RETURN;
  END IF;
  FOREACH col IN ARRAY wanted LOOP
    IF NOT col = ANY (known) THEN
      -- Worded as PostgreSQL words it, so a counter newer than this server drops the column.
      RAISE EXCEPTION USING ERRCODE = '42703', MESSAGE = format('column "%s" of relation "%s" does not exist', col, p_table);
    END IF;
    sets := sets || format('%1$I = CASE WHEN _e.j ? %2$L THEN _v.%1$I ELSE _t.%1$I END', col, col);
  END LOOP;
  RETURN QUERY EXECUTE format(
    'UPDATE public.%1$I AS _t SET %2$s
       FROM jsonb_array_elements($1::jsonb) AS _e(j), LATERAL jsonb_populate_record(null::public.%1$I, _e.j) AS _v
      WHERE _t.id = _v.id
     RETURNING _t.id::text', p_table, array_to_string(sets, ', '))
    USING p_rows;
END
$$;
REVOKE ALL ON FUNCTION public.sync_update_rows(text, json) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.sync_update_rows(text, json) TO authenticated;
-- The procedure runs as its caller, who may read which tables are the shop's.
GRANT EXECUTE ON FUNCTION public.tv_shop_tables() TO authenticated;
