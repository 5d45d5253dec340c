-- A bill's lines carry the transaction that last wrote them, as the pulled tables do, so a counter
-- asking for the bills written since a point also learns of the bills whose lines alone changed
-- (a line edited, added or deleted on the backend leaves its bill's own stamp as it was). Lines
-- written before this carry no stamp: a counter keeps its bills' point only from answers of the
-- procedure below, which came after this.
ALTER TABLE public.invoice_items ADD COLUMN IF NOT EXISTS changed_in xid8;
CREATE INDEX IF NOT EXISTS invoice_items_changed_in_idx ON public.invoice_items (changed_in);
DROP TRIGGER IF EXISTS tv_change_stamp ON public.invoice_items;
CREATE TRIGGER tv_change_stamp BEFORE INSERT OR UPDATE ON public.invoice_items
  FOR EACH ROW EXECUTE FUNCTION public.tv_stamp_row_change();

-- A deleted line names its bill, so the bill is answered again with the lines it has left.
ALTER TABLE public.tv_deleted_rows ADD COLUMN IF NOT EXISTS parent_id text;

CREATE OR REPLACE FUNCTION public.tv_keep_deleted_row_id() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_business text;
  v_parent text;
BEGIN
  IF TG_TABLE_NAME = 'invoice_items' THEN
    v_business := public.tv_bill_business(OLD.invoice_id);
    IF v_business IS NULL THEN
      RETURN OLD;
    END IF;
    v_parent := OLD.invoice_id;
  ELSE
    v_business := OLD.business_id;
  END IF;
  INSERT INTO public.tv_deleted_rows (table_name, business_id, id, parent_id) VALUES (TG_TABLE_NAME, v_business, OLD.id::text, v_parent)
  ON CONFLICT (table_name, id, business_id) DO UPDATE
    SET deleted_in = excluded.deleted_in, deleted_at = excluded.deleted_at, parent_id = excluded.parent_id;
  RETURN OLD;
END
$$;

-- The bills of the business whose lines were deleted at or after the point, for a caller who may
-- read that business's rows.
CREATE OR REPLACE FUNCTION public.tv_bills_of_lines_deleted_since(p_business_id text, p_since xid8) RETURNS SETOF text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT DISTINCT d.parent_id
    FROM public.tv_deleted_rows d
   WHERE d.table_name = 'invoice_items' AND d.business_id = p_business_id AND d.deleted_in >= p_since AND d.parent_id IS NOT NULL
     AND p_business_id IN (SELECT public.tv_accessible_business_ids())
$$;
REVOKE ALL ON FUNCTION public.tv_bills_of_lines_deleted_since(text, xid8) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_bills_of_lines_deleted_since(text, xid8) TO authenticated;

-- What decides which of the business's rows the caller reads: whether it reaches the business,
-- and a device's role, level and standing. A counter that finds it changed checks which of its
-- rows it may still hold (a row it may no longer read is never named as changed or deleted).
CREATE OR REPLACE FUNCTION public.tv_caller_reach(p_business_id text) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT md5(concat_ws('|', p_business_id IN (SELECT public.tv_accessible_business_ids()),
                       (SELECT concat_ws(':', d.role, d.permission_level, d.is_active)
                          FROM public.device_sessions d WHERE d.id = public.tv_device_session_id())))
$$;
REVOKE ALL ON FUNCTION public.tv_caller_reach(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_caller_reach(text) TO authenticated;

-- One answer for a counter's pull of a table from a point: {"rows": the business's rows written
-- at or after it, or named by id (rows written on the counter since, which the backend may hold
-- otherwise), "deleted": the ids deleted since, "reach": tv_caller_reach}. A bill is answered also when its lines changed or
-- went since. Rows as the table's read answers them, under the caller's own row rules; the order
-- is one of the table's columns (none: unordered).
CREATE OR REPLACE FUNCTION public.sync_rows_changed_since(p_table text, p_business_id text, p_since text, p_ids jsonb DEFAULT '[]',
                                                          p_order text DEFAULT NULL, p_ascending boolean DEFAULT false)
RETURNS json LANGUAGE plpgsql STABLE SET search_path = public, pg_temp AS $$
DECLARE
  v_table regclass;
  v_order text := '';
  v_lines text := '';
  v_rows json;
BEGIN
  IF p_table IN (SELECT public.tv_shop_tables()) THEN
    v_table := to_regclass('public.' || quote_ident(p_table));
  END IF;
  IF v_table IS NULL OR NOT EXISTS (SELECT 1 FROM pg_attribute WHERE attrelid = v_table AND attname = 'changed_in' AND NOT attisdropped) THEN
    RAISE EXCEPTION 'no changes are kept for %', p_table USING ERRCODE = '22023';
  END IF;
  IF p_order IS NOT NULL THEN
    IF NOT EXISTS (SELECT 1 FROM pg_attribute WHERE attrelid = v_table AND attname = p_order AND attnum > 0 AND NOT attisdropped) THEN
      RAISE EXCEPTION '% has no column %', p_table, p_order USING ERRCODE = '22023';
    END IF;
    v_order := format(' ORDER BY t.%I %s', p_order, CASE WHEN p_ascending THEN 'ASC' ELSE 'DESC' END);
  END IF;
  IF p_table = 'invoices' THEN
    v_lines := ' OR t.id IN (SELECT l.invoice_id FROM public.invoice_items l WHERE l.changed_in >= $2)'
               ' OR t.id IN (SELECT public.tv_bills_of_lines_deleted_since($1, $2))';
  END IF;
  EXECUTE format('SELECT coalesce(json_agg(t%s), ''[]''::json) FROM public.%I t WHERE t.business_id = $1 '
                 'AND (t.changed_in >= $2 OR t.id::text IN (SELECT jsonb_array_elements_text($3))%s)', v_order, p_table, v_lines)
    INTO v_rows USING p_business_id, p_since::xid8, coalesce(p_ids, '[]'::jsonb);
  RETURN json_build_object('rows', v_rows, 'deleted', public.sync_deleted_since(p_table, p_business_id, p_since),
                           'reach', public.tv_caller_reach(p_business_id));
END
$$;
REVOKE ALL ON FUNCTION public.sync_rows_changed_since(text, text, text, jsonb, text, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.sync_rows_changed_since(text, text, text, jsonb, text, boolean) TO authenticated;
