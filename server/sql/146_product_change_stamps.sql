-- A product changes on the backend without any counter writing its row: a stock movement moves its
-- stock, and the row's updated_at is the writing counter's own clock. Each product row carries the
-- transaction that last wrote it, set here whoever wrote it, so a counter can ask for the products
-- written since its last answer. The point to ask from next time is the oldest transaction still
-- running when that answer was read: every older one had ended by then, so asking again from that
-- point misses no row (rows of transactions still open then come once more).
ALTER TABLE public.products ADD COLUMN IF NOT EXISTS changed_in xid8;
CREATE INDEX IF NOT EXISTS products_changed_in_idx ON public.products (business_id, changed_in);

-- A row trigger that only sets a column of the row being written: no statement of its own, so the
-- movement's update of the stock stays one statement with its one notice, and the rule that keeps
-- the stock the movements made still sees the same update.
CREATE OR REPLACE FUNCTION public.tv_stamp_product_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.changed_in := pg_current_xact_id();
  RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS products_change_stamp ON public.products;
CREATE TRIGGER products_change_stamp BEFORE INSERT OR UPDATE ON public.products
  FOR EACH ROW EXECUTE FUNCTION public.tv_stamp_product_change();

-- The point a counter asks from after the answer it reads next, asked for before that read (a
-- procedure counters call, so its name does not begin with tv_).
CREATE OR REPLACE FUNCTION public.sync_change_point() RETURNS text LANGUAGE sql STABLE AS $$
  SELECT pg_snapshot_xmin(pg_current_snapshot())::text
$$;
REVOKE ALL ON FUNCTION public.sync_change_point() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.sync_change_point() TO authenticated;
