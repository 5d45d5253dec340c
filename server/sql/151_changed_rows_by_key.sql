-- A counter's pull of a table from a point finds its rows by their keys: the rows written since
-- through the change stamps' index, the ids the counter names, and for bills those whose lines
-- changed or went, gathered first; the answer is as before.
CREATE OR REPLACE FUNCTION public.sync_rows_changed_since(p_table text, p_business_id text, p_since text, p_ids jsonb DEFAULT '[]',
                                                          p_order text DEFAULT NULL, p_ascending boolean DEFAULT false)
RETURNS json LANGUAGE plpgsql STABLE SET search_path = public, pg_temp AS $$
DECLARE
  v_table regclass;
  v_order text := '';
  v_ids text[];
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
  -- The ids first, each part through its own index, then the rows by their keys: an OR over
  -- sub-selects would read every row of the business under its rules.
  EXECUTE format('SELECT coalesce(array_agg(t.id), ''{}'') FROM public.%I t WHERE t.business_id = $1 AND t.changed_in >= $2', p_table)
    INTO v_ids USING p_business_id, p_since::xid8;
  v_ids := v_ids || ARRAY(SELECT jsonb_array_elements_text(coalesce(p_ids, '[]'::jsonb)));
  IF p_table = 'invoices' THEN
    v_ids := v_ids || ARRAY(SELECT l.invoice_id FROM public.invoice_items l WHERE l.changed_in >= p_since::xid8)
                   || ARRAY(SELECT public.tv_bills_of_lines_deleted_since(p_business_id, p_since::xid8));
  END IF;
  EXECUTE format('SELECT coalesce(json_agg(t%s), ''[]''::json) FROM public.%I t WHERE t.business_id = $1 AND t.id = ANY($2)', v_order, p_table)
    INTO v_rows USING p_business_id, v_ids;
  RETURN json_build_object('rows', v_rows, 'deleted', public.sync_deleted_since(p_table, p_business_id, p_since),
                           'reach', public.tv_caller_reach(p_business_id));
END
$$;
REVOKE ALL ON FUNCTION public.sync_rows_changed_since(text, text, text, jsonb, text, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.sync_rows_changed_since(text, text, text, jsonb, text, boolean) TO authenticated;
