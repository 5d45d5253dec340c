-- The pairing-PIN lock counts per owner: guesses from every device fingerprint count together,
-- so a caller who makes up a new fingerprint for each try gets no more of them.

-- The last 10 digits of a stored number, the form the pairing procedure compares.
CREATE OR REPLACE FUNCTION public.tv_mobile_tail(p_number text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT right(regexp_replace(coalesce(p_number, ''), '[^0-9]', '', 'g'), 10)
$$;
-- The owner's own requests evaluate it too, in the index below.
GRANT EXECUTE ON FUNCTION public.tv_mobile_tail(text) TO authenticated;
CREATE INDEX IF NOT EXISTS device_link_pins_owner_mobile_tail ON public.device_link_pins (public.tv_mobile_tail(owner_mobile));

-- One row per owner number while a count runs (owners who handed out PINs only); the counts per
-- device before this go.
DELETE FROM public.device_pairing_attempts;
ALTER TABLE public.device_pairing_attempts DROP COLUMN IF EXISTS device_fingerprint;
ALTER TABLE public.device_pairing_attempts ALTER COLUMN owner_mobile SET NOT NULL;
ALTER TABLE public.device_pairing_attempts ADD PRIMARY KEY (owner_mobile);
ALTER TABLE public.device_pairing_attempts ADD COLUMN IF NOT EXISTS window_started timestamptz NOT NULL DEFAULT now();

-- A device that is not signed in yet proves it was given a pairing PIN by the owner of a mobile
-- number, and learns what the PIN grants. It cannot read device_link_pins itself, so this runs
-- with the table owner's rights and answers no more than the grant of the one matching PIN.
--
-- Guessing is bounded here rather than trusted to the app: at most five wrong tries per owner
-- number in 15 minutes, from all devices together; the fifth locks the number for 15 minutes,
-- during which not even the right PIN is looked at. A number without PINs gets the same answer
-- and leaves no row, so made-up numbers cannot grow the table; rows whose count has run out are
-- swept. Malformed input is refused before anything is counted.
CREATE OR REPLACE FUNCTION public.verify_device_pairing_pin_secure(
  p_owner_mobile text, p_pin_code text, p_device_fingerprint text)
RETURNS json
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  c_max_failures constant integer := 5;
  c_window constant interval := interval '15 minutes';
  v_digits text := regexp_replace(coalesce(p_owner_mobile, ''), '[^0-9]', '', 'g');
  v_mobile text;
  v_attempt public.device_pairing_attempts;
  v_pin public.device_link_pins;
BEGIN
  IF length(v_digits) < 10 THEN
    RETURN json_build_object('success', false, 'message', 'Invalid owner mobile number format.');
  END IF;
  IF p_pin_code IS NULL OR p_pin_code !~ '^[0-9]{4}$' THEN
    RETURN json_build_object('success', false, 'message', 'PIN must be exactly 4 digits');
  END IF;
  -- Numbers are stored with and without country code and spacing; the last 10 digits identify
  -- the subscriber either way.
  v_mobile := right(v_digits, 10);

  IF NOT EXISTS (SELECT 1 FROM public.device_link_pins p WHERE public.tv_mobile_tail(p.owner_mobile) = v_mobile) THEN
    RETURN json_build_object('success', false, 'message', 'Invalid or expired PIN.');
  END IF;

  -- Taking the owner's counter row under lock serialises concurrent tries, so parallel requests
  -- cannot slip extra guesses past the limit.
  INSERT INTO public.device_pairing_attempts (owner_mobile) VALUES (v_mobile) ON CONFLICT DO NOTHING;
  SELECT * INTO v_attempt FROM public.device_pairing_attempts WHERE owner_mobile = v_mobile FOR UPDATE;

  IF v_attempt.locked_until > now() THEN
    RETURN json_build_object('success', false, 'locked', true,
                             'message', 'Too many attempts. Try again later.');
  END IF;
  IF v_attempt.locked_until IS NOT NULL OR v_attempt.window_started < now() - c_window THEN
    UPDATE public.device_pairing_attempts
       SET failed_count = 0, locked_until = NULL, window_started = now(), updated_at = now()
     WHERE owner_mobile = v_mobile;
  END IF;

  SELECT * INTO v_pin FROM public.device_link_pins p
   WHERE p.pin_code = p_pin_code
     AND p.is_used IS NOT TRUE
     AND (p.expires_at IS NULL OR p.expires_at > now())
     AND public.tv_mobile_tail(p.owner_mobile) = v_mobile
   ORDER BY p.created_at DESC NULLS LAST
   LIMIT 1
   FOR UPDATE;

  IF NOT FOUND THEN
    UPDATE public.device_pairing_attempts
       SET failed_count = failed_count + 1,
           locked_until = CASE WHEN failed_count + 1 >= c_max_failures THEN now() + c_window END,
           updated_at = now()
     WHERE owner_mobile = v_mobile;
    DELETE FROM public.device_pairing_attempts
     WHERE owner_mobile <> v_mobile
       AND window_started < now() - c_window
       AND (locked_until IS NULL OR locked_until < now());
    RETURN json_build_object('success', false, 'message', 'Invalid or expired PIN.');
  END IF;
  -- A right PIN does not reset the count: the five wrong tries are per window, whoever else
  -- pairs meanwhile. Pairing PINs are lifetime codes: several devices of a shop may pair with
  -- the same one.

  RETURN json_build_object(
    'success', true,
    'business_id', v_pin.business_id,
    'owner_user_id', v_pin.owner_user_id,
    'role', v_pin.role,
    'permission_level', v_pin.permission_level,
    'device_label', v_pin.device_label,
    'auto_sync', v_pin.auto_sync);
END $$;
