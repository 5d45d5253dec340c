-- A cashier's counter sells, takes returns and books what they move; it never keeps the shop's
-- settings, prices or books. Its credential is refused here the writes no page of the counter
-- makes: the tax-authority, counter and label settings, a change of an existing product's prices,
-- and an edit of a voucher or its lines. Its deletes are refused already by the device rules.
-- What the counter writes stays open: new bills, lines, movements, vouchers and cash rows, a
-- product's stock moved by a movement, and the same row sent again unchanged (a lost answer's
-- retry, an upsert of the row it inserted).

-- Whether the current request's credential is a cashier's counter.
CREATE OR REPLACE FUNCTION public.tv_is_cashier_device() RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, auth AS $$
  SELECT coalesce((SELECT lower(coalesce(d.role, '')) = 'cashier' FROM public.device_sessions d
                    WHERE d.id = public.tv_device_session_id()), false)
$$;
REVOKE ALL ON FUNCTION public.tv_is_cashier_device() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_is_cashier_device() TO authenticated;

-- The settings of the business are the owner's and the managers' to keep.
CREATE OR REPLACE FUNCTION public.tv_refuse_cashier_settings() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF public.tv_is_cashier_device() THEN
    RAISE EXCEPTION 'A cashier''s counter does not change the shop''s settings'
      USING ERRCODE = '42501', DETAIL = TG_TABLE_NAME;
  END IF;
  RETURN NEW;
END $$;
REVOKE ALL ON FUNCTION public.tv_refuse_cashier_settings() FROM PUBLIC;

DO $$
DECLARE t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['fbr_settings', 'pos_settings', 'barcode_settings'] LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS tv_refuse_cashier_settings ON public.%I', t);
    EXECUTE format('CREATE TRIGGER tv_refuse_cashier_settings BEFORE INSERT OR UPDATE ON public.%I '
                   'FOR EACH ROW EXECUTE FUNCTION public.tv_refuse_cashier_settings()', t);
  END LOOP;
END $$;

-- A product's prices (its variations carry their own). Its stock stays the movements' to move,
-- and a new product added at the counter brings the prices it is given.
CREATE OR REPLACE FUNCTION public.tv_refuse_cashier_prices() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF (NEW.purchase_price, NEW.selling_price, NEW.wholesale_price, NEW.special_price, NEW.variations_json)
     IS DISTINCT FROM (OLD.purchase_price, OLD.selling_price, OLD.wholesale_price, OLD.special_price, OLD.variations_json)
     AND public.tv_is_cashier_device() THEN
    RAISE EXCEPTION 'A cashier''s counter does not change a product''s prices'
      USING ERRCODE = '42501', DETAIL = format('products %s', OLD.id);
  END IF;
  RETURN NEW;
END $$;
REVOKE ALL ON FUNCTION public.tv_refuse_cashier_prices() FROM PUBLIC;
DROP TRIGGER IF EXISTS tv_refuse_cashier_prices ON public.products;
CREATE TRIGGER tv_refuse_cashier_prices BEFORE UPDATE ON public.products
  FOR EACH ROW EXECUTE FUNCTION public.tv_refuse_cashier_prices();

-- A voucher and its lines as they were posted. The counter's own vouchers are inserts; one sent
-- again is an update that changes nothing, and that stays allowed.
CREATE OR REPLACE FUNCTION public.tv_refuse_cashier_voucher_edit() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF NEW IS DISTINCT FROM OLD AND public.tv_is_cashier_device() THEN
    RAISE EXCEPTION 'A cashier''s counter does not edit a voucher'
      USING ERRCODE = '42501', DETAIL = format('%s %s', TG_TABLE_NAME, OLD.id);
  END IF;
  RETURN NEW;
END $$;
REVOKE ALL ON FUNCTION public.tv_refuse_cashier_voucher_edit() FROM PUBLIC;

DO $$
DECLARE t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['vouchers', 'voucher_entries', 'voucher_items'] LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS tv_refuse_cashier_voucher_edit ON public.%I', t);
    EXECUTE format('CREATE TRIGGER tv_refuse_cashier_voucher_edit BEFORE UPDATE ON public.%I '
                   'FOR EACH ROW EXECUTE FUNCTION public.tv_refuse_cashier_voucher_edit()', t);
  END LOOP;
END $$;
