-- A movement a counter may add moves its product's stock, whatever that counter may do to
-- product rows: a counter allowed to view and add books sales without the right to edit
-- products, and its movements moved nothing. The stock now moves with the server's role, and
-- only the product of the movement's own business (whose access the movement's own rules
-- checked).
CREATE OR REPLACE FUNCTION public.tv_apply_stock_movement() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  was double precision := 0;
  now_is double precision := 0;
  v_reader text := current_setting('tv.row_reader', true);
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') AND OLD.reference_type IS DISTINCT FROM 'opening' THEN
    was := CASE WHEN OLD.direction = 'stock_in' THEN coalesce(OLD.quantity, 0) ELSE -coalesce(OLD.quantity, 0) END;
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') AND NEW.reference_type IS DISTINCT FROM 'opening' THEN
    now_is := CASE WHEN NEW.direction = 'stock_in' THEN coalesce(NEW.quantity, 0) ELSE -coalesce(NEW.quantity, 0) END;
  END IF;
  -- The server's role finds the product as the realtime reader does, and changes its stock
  -- under the policy below; both switches are off again once the stock has moved.
  PERFORM set_config('tv.row_reader', 'on', true);
  PERFORM set_config('tv.stock_from_movement', 'on', true);
  IF TG_OP = 'UPDATE' AND OLD.product_id = NEW.product_id AND OLD.business_id = NEW.business_id THEN
    IF now_is <> was THEN
      UPDATE public.products SET stock_quantity = coalesce(stock_quantity, 0) + (now_is - was)
       WHERE id = NEW.product_id AND business_id = NEW.business_id;
    END IF;
  ELSE
    IF was <> 0 THEN
      UPDATE public.products SET stock_quantity = coalesce(stock_quantity, 0) - was
       WHERE id = OLD.product_id AND business_id = OLD.business_id;
    END IF;
    IF now_is <> 0 THEN
      UPDATE public.products SET stock_quantity = coalesce(stock_quantity, 0) + now_is
       WHERE id = NEW.product_id AND business_id = NEW.business_id;
    END IF;
  END IF;
  PERFORM set_config('tv.stock_from_movement', 'off', true);
  PERFORM set_config('tv.row_reader', coalesce(v_reader, ''), true);
  RETURN NULL;
END $$;
REVOKE ALL ON FUNCTION public.tv_apply_stock_movement() FROM PUBLIC;

-- Row security is forced on the shop tables, their owner included: the role the stock function
-- runs as changes a product's stock only from inside it. Client roles are never that role, so
-- this opens nothing to them.
DROP POLICY IF EXISTS products_stock_from_movements ON public.products;
CREATE POLICY products_stock_from_movements ON public.products FOR UPDATE TO PUBLIC
  USING (current_setting('tv.stock_from_movement', true) = 'on'
         AND current_user = (SELECT pg_get_userbyid(p.proowner) FROM pg_proc p
                              WHERE p.oid = 'public.tv_apply_stock_movement()'::regprocedure))
  WITH CHECK (current_setting('tv.stock_from_movement', true) = 'on'
              AND current_user = (SELECT pg_get_userbyid(p.proowner) FROM pg_proc p
                                   WHERE p.oid = 'public.tv_apply_stock_movement()'::regprocedure));
