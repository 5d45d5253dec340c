-- The businesses a caller reaches, resolved once per request instead of in every statement: the
-- server settles them right after the caller's settings, and the access rules compare with one
-- array, read once per statement (the sub-selects below, cast so that "= ANY" takes them as one
-- array, let the planner run them ahead of the rows, as it does the device's write rights). The
-- rule itself is the same: where nothing settled the ids (a connection of the server's own, a
-- console), where the caller's settings changed since, or once the transaction changed a business
-- or a device row, they are resolved afresh. A deleted business or device is out from the next
-- request on.

SET LOCAL search_path = "$user", public, extensions;

-- Whom settled ids belong to: the settings the access rules read the caller from.
CREATE OR REPLACE FUNCTION public.tv_caller_key() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce(current_setting('request.jwt.sub', true), '') || chr(31) ||
         coalesce(current_setting('request.jwt.device', true), '') || chr(31) ||
         coalesce(current_setting('request.jwt.claims', true), '')
$$;
GRANT EXECUTE ON FUNCTION public.tv_caller_key() TO anon, authenticated;

-- In the auth schema, beside the session check: the server calls it, the REST procedures list
-- does not show it. It runs as the caller: the lookup it asks for reads the rows it needs itself.
CREATE OR REPLACE FUNCTION auth.settle_business_ids() RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  PERFORM set_config('tv.business_ids', ARRAY(SELECT public.tv_accessible_business_ids())::text, true);
  PERFORM set_config('tv.business_ids_of', public.tv_caller_key(), true);
END $$;
REVOKE ALL ON FUNCTION auth.settle_business_ids() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION auth.settle_business_ids() TO anon, authenticated;

CREATE OR REPLACE FUNCTION public.tv_business_ids() RETURNS text[]
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF current_setting('tv.business_ids_of', true) = public.tv_caller_key() THEN
    RETURN current_setting('tv.business_ids', true)::text[];
  END IF;
  RETURN ARRAY(SELECT public.tv_accessible_business_ids());
END $$;
GRANT EXECUTE ON FUNCTION public.tv_business_ids() TO authenticated;

-- A change to businesses or device rows may change what the caller reaches: the statements after
-- it resolve the ids again.
CREATE OR REPLACE FUNCTION public.tv_unsettle_business_ids() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('tv.business_ids_of', '', true);
  RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS businesses_unsettle_ids ON public.businesses;
CREATE TRIGGER businesses_unsettle_ids AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON public.businesses
  FOR EACH STATEMENT EXECUTE FUNCTION public.tv_unsettle_business_ids();
DROP TRIGGER IF EXISTS device_sessions_unsettle_ids ON public.device_sessions;
CREATE TRIGGER device_sessions_unsettle_ids AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON public.device_sessions
  FOR EACH STATEMENT EXECUTE FUNCTION public.tv_unsettle_business_ids();

CREATE OR REPLACE FUNCTION public.tv_has_business_access(p_business_id text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, auth AS $$
  SELECT p_business_id IS NOT NULL AND p_business_id = ANY (public.tv_business_ids())
$$;

DO $$
DECLARE t text;
BEGIN
  FOR t IN SELECT s FROM public.tv_shop_tables() s WHERE s <> 'invoice_items'
           UNION ALL SELECT unnest(ARRAY['device_sessions', 'device_link_pins']) LOOP
    EXECUTE format('ALTER POLICY %I ON public.%I USING (business_id = ANY ((SELECT public.tv_business_ids())::text[])) '
                   'WITH CHECK (business_id = ANY ((SELECT public.tv_business_ids())::text[]))', t || '_business_access', t);
  END LOOP;
  FOR t IN SELECT s FROM public.tv_shop_tables() s WHERE s <> 'recycle_bin_items' LOOP
    EXECUTE format('ALTER POLICY %I ON public.%I WITH CHECK ((SELECT public.tv_device_may(''add'')))', t || '_device_add', t);
    EXECUTE format('ALTER POLICY %I ON public.%I USING ((SELECT public.tv_device_may(''edit''))) '
                   'WITH CHECK ((SELECT public.tv_device_may(''edit'')))', t || '_device_edit', t);
    EXECUTE format('ALTER POLICY %I ON public.%I USING ((SELECT public.tv_device_may(''delete'')))', t || '_device_delete', t);
  END LOOP;
END $$;

ALTER POLICY invoice_items_business_access ON public.invoice_items
  USING (EXISTS (SELECT 1 FROM public.invoices i
                 WHERE i.id = invoice_id AND i.business_id = ANY ((SELECT public.tv_business_ids())::text[])))
  WITH CHECK (EXISTS (SELECT 1 FROM public.invoices i
                      WHERE i.id = invoice_id AND i.business_id = ANY ((SELECT public.tv_business_ids())::text[])));

ALTER POLICY recycle_bin_items_device_add ON public.recycle_bin_items
  WITH CHECK ((SELECT public.tv_device_may('delete')));
ALTER POLICY recycle_bin_items_device_edit ON public.recycle_bin_items
  USING ((SELECT public.tv_device_may('delete'))) WITH CHECK ((SELECT public.tv_device_may('delete')));
ALTER POLICY recycle_bin_items_device_delete ON public.recycle_bin_items
  USING ((SELECT public.tv_device_may('add')) OR public.tv_bin_item_expired(deleted_at));

ALTER POLICY businesses_device_scope ON public.businesses
  USING (NOT (SELECT public.tv_is_device()) OR id = ANY ((SELECT public.tv_business_ids())::text[]));
ALTER POLICY businesses_device_read_only ON public.businesses WITH CHECK (NOT (SELECT public.tv_is_device()));
ALTER POLICY businesses_device_no_update ON public.businesses USING (NOT (SELECT public.tv_is_device()));
ALTER POLICY businesses_device_no_delete ON public.businesses USING (NOT (SELECT public.tv_is_device()));
ALTER POLICY profiles_not_devices ON public.profiles
  USING (NOT (SELECT public.tv_is_device())) WITH CHECK (NOT (SELECT public.tv_is_device()));
ALTER POLICY device_link_pins_not_devices ON public.device_link_pins
  USING (NOT (SELECT public.tv_is_device())) WITH CHECK (NOT (SELECT public.tv_is_device()));
