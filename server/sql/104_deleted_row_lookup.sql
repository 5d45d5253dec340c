-- An insert's look-up of the deleted ids finds its row by the table's key instead of reading
-- every id ever deleted: a trigger's table name is of type name, whose collation ("C") is not the
-- key's, and a comparison in another collation cannot use the key's index.
CREATE OR REPLACE FUNCTION public.tv_refuse_deleted_row_id() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM public.tv_deleted_rows d WHERE d.table_name = TG_TABLE_NAME::text COLLATE "default" AND d.id = NEW.id::text) THEN
    RAISE EXCEPTION USING ERRCODE = 'PT410', MESSAGE = 'This record was deleted on another counter',
      DETAIL = format('%s %s', TG_TABLE_NAME, NEW.id);
  END IF;
  RETURN NEW;
END
$$;
REVOKE ALL ON FUNCTION public.tv_refuse_deleted_row_id() FROM PUBLIC;
