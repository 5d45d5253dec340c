-- A deleted bill moves no stock, whatever the counters knew of it when one of them deleted it. A
-- counter gives a bill's goods back by the lines it holds, but the lines, a return or the sale's
-- own movements of another counter may still be on their way, or reach the server after the
-- delete. So the server settles it: when a bill is deleted, its movements of each product are
-- brought to nothing by one movement of its own, and a movement of the bill that arrives after
-- the delete is answered 410 (SQLSTATE PT410), as its lines already are, and the counter that
-- sent it drops it.

-- Whether a bill of the business was deleted on the server.
CREATE OR REPLACE FUNCTION public.tv_bill_was_deleted(p_invoice_id text, p_business_id text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM public.tv_deleted_rows d
                  WHERE d.table_name = 'invoices' AND d.id = p_invoice_id
                    AND (p_business_id IS NULL OR d.business_id IS NULL OR d.business_id = p_business_id))
$$;
REVOKE ALL ON FUNCTION public.tv_bill_was_deleted(text, text) FROM PUBLIC;

CREATE OR REPLACE FUNCTION public.tv_settle_deleted_bill_stock() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_reader text := current_setting('tv.row_reader', true);
  v_left record;
BEGIN
  -- A business going away takes its bills with it: there is no stock left to settle.
  PERFORM set_config('tv.row_reader', 'on', true);
  IF NOT EXISTS (SELECT 1 FROM public.businesses b WHERE b.id = OLD.business_id) THEN
    PERFORM set_config('tv.row_reader', coalesce(v_reader, ''), true);
    RETURN NULL;
  END IF;
  PERFORM set_config('tv.bill_settlement', 'on', true);
  FOR v_left IN
    SELECT m.product_id, sum(CASE WHEN m.direction = 'stock_in' THEN m.quantity ELSE -m.quantity END) AS net
      FROM public.stock_movements m
     WHERE m.business_id = OLD.business_id AND m.reference_id = OLD.id AND m.reference_type IN ('invoice', 'invoice_return')
       AND EXISTS (SELECT 1 FROM public.products p WHERE p.id = m.product_id AND p.business_id = OLD.business_id)
     GROUP BY m.product_id
    HAVING abs(sum(CASE WHEN m.direction = 'stock_in' THEN m.quantity ELSE -m.quantity END)) > 1e-9
  LOOP
    INSERT INTO public.stock_movements (id, business_id, product_id, direction, quantity, reference_type, reference_id, reason, notes, moved_at)
    VALUES (gen_random_uuid()::text, OLD.business_id, v_left.product_id,
            CASE WHEN v_left.net < 0 THEN 'stock_in' ELSE 'stock_out' END, abs(v_left.net), 'invoice', OLD.id, 'manual',
            'Deleted Invoice ' || OLD.invoice_number,
            to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'));
  END LOOP;
  PERFORM set_config('tv.bill_settlement', 'off', true);
  PERFORM set_config('tv.row_reader', coalesce(v_reader, ''), true);
  RETURN NULL;
END $$;
REVOKE ALL ON FUNCTION public.tv_settle_deleted_bill_stock() FROM PUBLIC;

-- Named to run before the trigger that keeps the deleted id: the settlement's own movements must
-- not be taken for late ones.
DROP TRIGGER IF EXISTS tv_a_settle_deleted_bill_stock ON public.invoices;
CREATE TRIGGER tv_a_settle_deleted_bill_stock AFTER DELETE ON public.invoices
  FOR EACH ROW EXECUTE FUNCTION public.tv_settle_deleted_bill_stock();

-- The settlement writes its movements with the server's role, from inside its function only.
DROP POLICY IF EXISTS stock_movements_deleted_bill_settlement ON public.stock_movements;
CREATE POLICY stock_movements_deleted_bill_settlement ON public.stock_movements FOR INSERT TO PUBLIC
  WITH CHECK (current_setting('tv.bill_settlement', true) = 'on'
              AND current_user = (SELECT pg_get_userbyid(p.proowner) FROM pg_proc p
                                   WHERE p.oid = 'public.tv_settle_deleted_bill_stock()'::regprocedure));

-- A movement of a deleted bill that comes late. One the server holds already (a second counter's
-- delete, named as the first one's) changes nothing and is taken as stored.
CREATE OR REPLACE FUNCTION public.tv_refuse_late_bill_movement() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_reader text := current_setting('tv.row_reader', true);
  v_held boolean;
BEGIN
  IF current_setting('tv.bill_settlement', true) = 'on' OR NEW.reference_type IS NULL
     OR NEW.reference_type NOT IN ('invoice', 'invoice_return') OR NEW.reference_id IS NULL
     OR NOT public.tv_bill_was_deleted(NEW.reference_id, NEW.business_id) THEN
    RETURN NEW;
  END IF;
  PERFORM set_config('tv.row_reader', 'on', true);
  v_held := EXISTS (SELECT 1 FROM public.stock_movements m WHERE m.id = NEW.id);
  PERFORM set_config('tv.row_reader', coalesce(v_reader, ''), true);
  IF v_held THEN
    RETURN NULL;
  END IF;
  RAISE EXCEPTION USING ERRCODE = 'PT410', MESSAGE = 'This bill was deleted on another counter',
    DETAIL = format('stock_movements %s of invoice %s', NEW.id, NEW.reference_id);
END $$;
REVOKE ALL ON FUNCTION public.tv_refuse_late_bill_movement() FROM PUBLIC;

DROP TRIGGER IF EXISTS tv_refuse_late_bill_movement ON public.stock_movements;
CREATE TRIGGER tv_refuse_late_bill_movement BEFORE INSERT ON public.stock_movements
  FOR EACH ROW EXECUTE FUNCTION public.tv_refuse_late_bill_movement();
