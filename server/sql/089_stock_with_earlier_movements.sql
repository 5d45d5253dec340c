-- A product row may reach the backend after some of its movements (a push that failed and was
-- retried, a product restored from a backup whose movements the backend still holds). Those
-- movements found no row to move, so a newly inserted product takes them in: its stock is the
-- figure it brings plus every movement of it already stored. The stock is then the same whatever
-- order the rows arrive in: the figure the row brings, plus all of its movements.
CREATE INDEX IF NOT EXISTS stock_movements_product_idx ON public.stock_movements (business_id, product_id);

CREATE OR REPLACE FUNCTION public.tv_stock_with_earlier_movements() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.stock_quantity := coalesce(NEW.stock_quantity, 0) + coalesce((
    SELECT sum(CASE WHEN m.direction = 'stock_in' THEN coalesce(m.quantity, 0) ELSE -coalesce(m.quantity, 0) END)
      FROM public.stock_movements m
     WHERE m.product_id = NEW.id AND m.business_id = NEW.business_id
       AND m.reference_type IS DISTINCT FROM 'opening'), 0);
  RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS products_stock_with_earlier_movements ON public.products;
CREATE TRIGGER products_stock_with_earlier_movements BEFORE INSERT ON public.products
  FOR EACH ROW EXECUTE FUNCTION public.tv_stock_with_earlier_movements();
