-- A product's stock on the backend moves only with its stock movements: each counter sends the
-- change it booked, never its own figure, so two counters that sold the same item while offline
-- add up instead of the last one overwriting the other. A product row brings its stock once, when
-- it is first inserted (the opening stock, whose movement is only its record); after that the
-- figure in a pushed row is ignored.

-- A movement moves its product by +quantity in, -quantity out, and an opening one by nothing. A
-- resent movement (an upsert of the same row) changes nothing; an edited one moves the
-- difference; a removed one takes its change back. Everything is inline: the functions a trigger
-- calls would need rights of their own, which no client should get.
CREATE OR REPLACE FUNCTION public.tv_apply_stock_movement() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  was double precision := 0;
  now_is double precision := 0;
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') AND OLD.reference_type IS DISTINCT FROM 'opening' THEN
    was := CASE WHEN OLD.direction = 'stock_in' THEN coalesce(OLD.quantity, 0) ELSE -coalesce(OLD.quantity, 0) END;
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') AND NEW.reference_type IS DISTINCT FROM 'opening' THEN
    now_is := CASE WHEN NEW.direction = 'stock_in' THEN coalesce(NEW.quantity, 0) ELSE -coalesce(NEW.quantity, 0) END;
  END IF;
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
  RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS stock_movements_apply ON public.stock_movements;
CREATE TRIGGER stock_movements_apply AFTER INSERT OR UPDATE OR DELETE ON public.stock_movements
  FOR EACH ROW EXECUTE FUNCTION public.tv_apply_stock_movement();

-- Any other update of a product keeps the stock the movements made.
CREATE OR REPLACE FUNCTION public.tv_keep_movement_stock() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF coalesce(current_setting('tv.stock_from_movement', true), '') <> 'on' THEN
    NEW.stock_quantity := OLD.stock_quantity;
  END IF;
  RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS products_stock_from_movements ON public.products;
CREATE TRIGGER products_stock_from_movements BEFORE UPDATE OF stock_quantity ON public.products
  FOR EACH ROW EXECUTE FUNCTION public.tv_keep_movement_stock();
