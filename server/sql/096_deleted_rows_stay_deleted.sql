-- A shop record deleted on the server stays deleted: a counter that edited it before it heard of
-- the delete may not bring it back by sending the whole row again. The ids deleted are kept per
-- table; an insert of one of them is answered 410 (SQLSTATE PT410), and that counter drops its
-- stale edit. New rows have new ids and are never refused.
CREATE TABLE IF NOT EXISTS public.tv_deleted_rows (
  table_name text NOT NULL,
  id         text NOT NULL,
  deleted_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (table_name, id)
);
REVOKE ALL ON public.tv_deleted_rows FROM PUBLIC, anon, authenticated;
ALTER TABLE public.tv_deleted_rows ENABLE ROW LEVEL SECURITY;

CREATE OR REPLACE FUNCTION public.tv_keep_deleted_row_id() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public AS $$
BEGIN
  INSERT INTO public.tv_deleted_rows (table_name, id) VALUES (TG_TABLE_NAME, OLD.id::text)
  ON CONFLICT (table_name, id) DO NOTHING;
  RETURN OLD;
END
$$;

CREATE OR REPLACE FUNCTION public.tv_refuse_deleted_row_id() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM public.tv_deleted_rows d WHERE d.table_name = TG_TABLE_NAME AND d.id = NEW.id::text) THEN
    RAISE EXCEPTION USING ERRCODE = 'PT410', MESSAGE = 'This record was deleted on another counter',
      DETAIL = format('%s %s', TG_TABLE_NAME, NEW.id);
  END IF;
  RETURN NEW;
END
$$;
REVOKE ALL ON FUNCTION public.tv_keep_deleted_row_id() FROM PUBLIC;
REVOKE ALL ON FUNCTION public.tv_refuse_deleted_row_id() FROM PUBLIC;

DO $$
DECLARE
  t text;
BEGIN
  FOR t IN
    SELECT c.table_name FROM information_schema.columns c
     WHERE c.table_schema = 'public' AND c.column_name = 'id'
       AND c.table_name IN (SELECT public.tv_shop_tables())
     ORDER BY c.table_name
  LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS tv_keep_deleted_row_id ON public.%I', t);
    EXECUTE format('CREATE TRIGGER tv_keep_deleted_row_id AFTER DELETE ON public.%I '
                   'FOR EACH ROW EXECUTE FUNCTION public.tv_keep_deleted_row_id()', t);
    EXECUTE format('DROP TRIGGER IF EXISTS tv_refuse_deleted_row_id ON public.%I', t);
    EXECUTE format('CREATE TRIGGER tv_refuse_deleted_row_id BEFORE INSERT ON public.%I '
                   'FOR EACH ROW EXECUTE FUNCTION public.tv_refuse_deleted_row_id()', t);
  END LOOP;
END
$$;
