-- The recycle bin keeps the device levels too, by what its writes stand for. An item is the copy
-- of a delete (and the same copy sent again), so only a counter that may delete writes one; a
-- counter that merely views could otherwise purge the owner's deleted records or plant what the
-- owner's next restore writes back. An item leaves when its record is restored, which a counter
-- that may add does (the record comes back under a new id, so the server cannot tell a restore's
-- removal from another), or when its 30 days are over, which any counter carries out.
CREATE OR REPLACE FUNCTION public.tv_bin_item_expired(p_deleted_at text) RETURNS boolean
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
BEGIN
  RETURN p_deleted_at::timestamptz <= now() - interval '30 days';
EXCEPTION WHEN others THEN
  -- A date that cannot be read is no date the 30 days could be over since.
  RETURN false;
END $$;
REVOKE ALL ON FUNCTION public.tv_bin_item_expired(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_bin_item_expired(text) TO authenticated;

DROP POLICY IF EXISTS recycle_bin_items_device_add ON public.recycle_bin_items;
DROP POLICY IF EXISTS recycle_bin_items_device_edit ON public.recycle_bin_items;
DROP POLICY IF EXISTS recycle_bin_items_device_delete ON public.recycle_bin_items;
CREATE POLICY recycle_bin_items_device_add ON public.recycle_bin_items AS RESTRICTIVE FOR INSERT TO authenticated
  WITH CHECK (public.tv_device_may('delete'));
CREATE POLICY recycle_bin_items_device_edit ON public.recycle_bin_items AS RESTRICTIVE FOR UPDATE TO authenticated
  USING (public.tv_device_may('delete')) WITH CHECK (public.tv_device_may('delete'));
CREATE POLICY recycle_bin_items_device_delete ON public.recycle_bin_items AS RESTRICTIVE FOR DELETE TO authenticated
  USING (public.tv_device_may('add') OR public.tv_bin_item_expired(deleted_at));
