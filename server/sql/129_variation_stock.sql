-- A product with variations holds its stock in them: a movement that names a variation moves
-- that variation's stock inside the product's variations as well as the product's own figure,
-- so two counters selling variations while offline add up as they do for products. A movement
-- without one moves the product's figure alone, as before. A bill line keeps the variation it
-- sold, so its return and its delete give the goods back to that variation.
ALTER TABLE public.stock_movements ADD COLUMN IF NOT EXISTS variation_id text;
ALTER TABLE public.invoice_items ADD COLUMN IF NOT EXISTS variation_id text;

-- The three helpers below read nothing but their arguments; the triggers that run as the
-- client's role call them (granted below).

-- The variations text with one variation's stock moved; the text as it was when it is no list
-- or holds no such variation (one removed since: the product's figure still moves).
CREATE OR REPLACE FUNCTION public.tv_move_variation_stock(p_variations text, p_variation text, p_change double precision)
RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_list jsonb;
  v_at integer;
  v_was jsonb;
BEGIN
  IF p_variations IS NULL OR p_variation IS NULL OR p_change = 0 THEN
    RETURN p_variations;
  END IF;
  BEGIN
    v_list := p_variations::jsonb;
  EXCEPTION WHEN others THEN
    RETURN p_variations;
  END;
  IF jsonb_typeof(v_list) <> 'array' THEN
    RETURN p_variations;
  END IF;
  SELECT e.i - 1 INTO v_at FROM jsonb_array_elements(v_list) WITH ORDINALITY AS e(v, i)
   WHERE jsonb_typeof(e.v) = 'object' AND e.v->>'id' = p_variation
   ORDER BY e.i LIMIT 1;
  IF v_at IS NULL THEN
    RETURN p_variations;
  END IF;
  v_was := v_list->v_at->'stock_quantity';
  RETURN jsonb_set(v_list, ARRAY[v_at::text, 'stock_quantity'],
                   to_jsonb(CASE WHEN jsonb_typeof(v_was) = 'number' THEN v_was::text::double precision ELSE 0 END + p_change))::text;
END $$;

-- The new variations text with the stock of every variation the old text held taken from the
-- old one: a product row never sets the stock its movements made. A new variation brings its
-- own, as a new product does. The new text as it came when nothing had to change.
CREATE OR REPLACE FUNCTION public.tv_variation_stock_kept(p_new text, p_old text)
RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_new jsonb;
  v_old jsonb;
  v_out jsonb := '[]'::jsonb;
  v_elem jsonb;
  v_was jsonb;
  v_changed boolean := false;
BEGIN
  IF p_new IS NULL OR p_old IS NULL THEN
    RETURN p_new;
  END IF;
  BEGIN
    v_new := p_new::jsonb;
    v_old := p_old::jsonb;
  EXCEPTION WHEN others THEN
    RETURN p_new;
  END;
  IF jsonb_typeof(v_new) <> 'array' OR jsonb_typeof(v_old) <> 'array' THEN
    RETURN p_new;
  END IF;
  FOR v_elem IN SELECT e FROM jsonb_array_elements(v_new) AS e LOOP
    v_was := NULL;
    IF jsonb_typeof(v_elem) = 'object' AND v_elem ? 'id' THEN
      SELECT o INTO v_was FROM jsonb_array_elements(v_old) AS o
       WHERE jsonb_typeof(o) = 'object' AND o->>'id' = v_elem->>'id' LIMIT 1;
    END IF;
    IF v_was IS NOT NULL AND (v_was->'stock_quantity') IS DISTINCT FROM (v_elem->'stock_quantity') THEN
      v_changed := true;
      IF v_was ? 'stock_quantity' THEN
        v_elem := jsonb_set(v_elem, '{stock_quantity}', v_was->'stock_quantity');
      ELSE
        v_elem := v_elem - 'stock_quantity';
      END IF;
    END IF;
    v_out := v_out || jsonb_build_array(v_elem);
  END LOOP;
  RETURN CASE WHEN v_changed THEN v_out::text ELSE p_new END;
END $$;

-- The variations without their stock, for comparing what a row changes besides the stock.
CREATE OR REPLACE FUNCTION public.tv_variations_without_stock(p_variations text)
RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_list jsonb;
BEGIN
  IF p_variations IS NULL THEN
    RETURN NULL;
  END IF;
  BEGIN
    v_list := p_variations::jsonb;
  EXCEPTION WHEN others THEN
    RETURN p_variations;
  END;
  IF jsonb_typeof(v_list) <> 'array' THEN
    RETURN p_variations;
  END IF;
  RETURN coalesce((SELECT jsonb_agg(CASE WHEN jsonb_typeof(e.v) = 'object' THEN e.v - 'stock_quantity' ELSE e.v END ORDER BY e.i)
                     FROM jsonb_array_elements(v_list) WITH ORDINALITY AS e(v, i)), '[]'::jsonb)::text;
END $$;

GRANT EXECUTE ON FUNCTION public.tv_move_variation_stock(text, text, double precision), public.tv_variation_stock_kept(text, text),
  public.tv_variations_without_stock(text) TO authenticated;

-- The movement's stock function, now moving its variation too.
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
  PERFORM set_config('tv.row_reader', 'on', true);
  PERFORM set_config('tv.stock_from_movement', 'on', true);
  IF TG_OP = 'UPDATE' AND OLD.product_id = NEW.product_id AND OLD.business_id = NEW.business_id
     AND OLD.variation_id IS NOT DISTINCT FROM NEW.variation_id THEN
    IF now_is <> was THEN
      UPDATE public.products SET stock_quantity = coalesce(stock_quantity, 0) + (now_is - was),
                                 variations_json = public.tv_move_variation_stock(variations_json, NEW.variation_id, now_is - was)
       WHERE id = NEW.product_id AND business_id = NEW.business_id;
    END IF;
  ELSE
    IF was <> 0 THEN
      UPDATE public.products SET stock_quantity = coalesce(stock_quantity, 0) - was,
                                 variations_json = public.tv_move_variation_stock(variations_json, OLD.variation_id, -was)
       WHERE id = OLD.product_id AND business_id = OLD.business_id;
    END IF;
    IF now_is <> 0 THEN
      UPDATE public.products SET stock_quantity = coalesce(stock_quantity, 0) + now_is,
                                 variations_json = public.tv_move_variation_stock(variations_json, NEW.variation_id, now_is)
       WHERE id = NEW.product_id AND business_id = NEW.business_id;
    END IF;
  END IF;
  PERFORM set_config('tv.stock_from_movement', 'off', true);
  PERFORM set_config('tv.row_reader', coalesce(v_reader, ''), true);
  RETURN NULL;
END $$;
REVOKE ALL ON FUNCTION public.tv_apply_stock_movement() FROM PUBLIC;

-- Any other update of a product keeps the stock the movements made in its variations, as it
-- keeps the product's own figure. Named to run before the cashier's price check.
CREATE OR REPLACE FUNCTION public.tv_keep_movement_variation_stock() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF coalesce(current_setting('tv.stock_from_movement', true), '') <> 'on' THEN
    NEW.variations_json := public.tv_variation_stock_kept(NEW.variations_json, OLD.variations_json);
  END IF;
  RETURN NEW;
END $$;
REVOKE ALL ON FUNCTION public.tv_keep_movement_variation_stock() FROM PUBLIC;
DROP TRIGGER IF EXISTS products_variation_stock_from_movements ON public.products;
CREATE TRIGGER products_variation_stock_from_movements BEFORE UPDATE OF variations_json ON public.products
  FOR EACH ROW EXECUTE FUNCTION public.tv_keep_movement_variation_stock();

-- A cashier's sale moves its variation's stock: only the variations' prices and codes are the
-- owner's to change.
CREATE OR REPLACE FUNCTION public.tv_refuse_cashier_prices() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF (NEW.purchase_price, NEW.selling_price, NEW.wholesale_price, NEW.special_price,
      public.tv_variations_without_stock(NEW.variations_json))
     IS DISTINCT FROM (OLD.purchase_price, OLD.selling_price, OLD.wholesale_price, OLD.special_price,
                       public.tv_variations_without_stock(OLD.variations_json))
     AND public.tv_is_cashier_device() THEN
    RAISE EXCEPTION 'A cashier''s counter does not change a product''s prices'
      USING ERRCODE = '42501', DETAIL = format('products %s', OLD.id);
  END IF;
  RETURN NEW;
END $$;
REVOKE ALL ON FUNCTION public.tv_refuse_cashier_prices() FROM PUBLIC;

-- A product that reaches the backend after movements of its variations takes them in too.
CREATE OR REPLACE FUNCTION public.tv_stock_with_earlier_movements() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  v_moved record;
BEGIN
  NEW.stock_quantity := coalesce(NEW.stock_quantity, 0) + coalesce((
    SELECT sum(CASE WHEN m.direction = 'stock_in' THEN coalesce(m.quantity, 0) ELSE -coalesce(m.quantity, 0) END)
      FROM public.stock_movements m
     WHERE m.product_id = NEW.id AND m.business_id = NEW.business_id
       AND m.reference_type IS DISTINCT FROM 'opening'), 0);
  FOR v_moved IN
    SELECT m.variation_id, sum(CASE WHEN m.direction = 'stock_in' THEN coalesce(m.quantity, 0) ELSE -coalesce(m.quantity, 0) END) AS net
      FROM public.stock_movements m
     WHERE m.product_id = NEW.id AND m.business_id = NEW.business_id AND m.variation_id IS NOT NULL
       AND m.reference_type IS DISTINCT FROM 'opening'
     GROUP BY m.variation_id
  LOOP
    NEW.variations_json := public.tv_move_variation_stock(NEW.variations_json, v_moved.variation_id, v_moved.net);
  END LOOP;
  RETURN NEW;
END $$;

-- A deleted bill's goods go back to the variations that sold them: its settlement nets each
-- product's movements per variation.
CREATE OR REPLACE FUNCTION public.tv_settle_deleted_bill_stock() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_reader text := current_setting('tv.row_reader', true);
  v_left record;
BEGIN
  PERFORM set_config('tv.row_reader', 'on', true);
  IF NOT EXISTS (SELECT 1 FROM public.businesses b WHERE b.id = OLD.business_id) THEN
    PERFORM set_config('tv.row_reader', coalesce(v_reader, ''), true);
    RETURN NULL;
  END IF;
  PERFORM set_config('tv.bill_settlement', 'on', true);
  FOR v_left IN
    SELECT m.product_id, m.variation_id, sum(CASE WHEN m.direction = 'stock_in' THEN m.quantity ELSE -m.quantity END) AS net
      FROM public.stock_movements m
     WHERE m.business_id = OLD.business_id AND m.reference_id = OLD.id AND m.reference_type IN ('invoice', 'invoice_return')
       AND EXISTS (SELECT 1 FROM public.products p WHERE p.id = m.product_id AND p.business_id = OLD.business_id)
     GROUP BY m.product_id, m.variation_id
    HAVING abs(sum(CASE WHEN m.direction = 'stock_in' THEN m.quantity ELSE -m.quantity END)) > 1e-9
  LOOP
    INSERT INTO public.stock_movements (id, business_id, product_id, variation_id, direction, quantity, reference_type, reference_id,
                                        reason, notes, moved_at)
    VALUES (gen_random_uuid()::text, OLD.business_id, v_left.product_id, v_left.variation_id,
            CASE WHEN v_left.net < 0 THEN 'stock_in' ELSE 'stock_out' END, abs(v_left.net), 'invoice', OLD.id, 'manual',
            'Deleted Invoice ' || OLD.invoice_number,
            to_char(now() AT TIME ZONE 'utc', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'));
  END LOOP;
  PERFORM set_config('tv.bill_settlement', 'off', true);
  PERFORM set_config('tv.row_reader', coalesce(v_reader, ''), true);
  RETURN NULL;
END $$;
REVOKE ALL ON FUNCTION public.tv_settle_deleted_bill_stock() FROM PUBLIC;
