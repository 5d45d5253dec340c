-- Remote procedures callable by the app.

-- A device says it is still alive. Runs with the caller's rights, so a device can only touch
-- session rows of businesses its account may reach.
CREATE OR REPLACE FUNCTION public.device_heartbeat(p_fingerprint text, p_business_id text)
RETURNS void
LANGUAGE plpgsql SECURITY INVOKER AS $$
BEGIN
  UPDATE public.device_sessions
     SET last_active_at = now()
   WHERE device_fingerprint = p_fingerprint
     AND business_id = p_business_id;
END $$;

REVOKE ALL ON FUNCTION public.device_heartbeat(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.device_heartbeat(text, text) TO authenticated;

-- A device that is not signed in yet proves it was given a pairing PIN by the owner of a mobile
-- number, and learns what the PIN grants. It cannot read device_link_pins itself, so this runs
-- with the table owner's rights and answers no more than the grant of the one matching PIN.
--
-- Guessing is bounded here rather than trusted to the app: wrong tries are counted per owner
-- mobile and device, and after five the pair is refused for 15 minutes without the PIN even
-- being looked at. When the lock has run out the count starts again from zero. Malformed input
-- is refused before anything is counted, since it cannot be a guess at a real PIN.
CREATE OR REPLACE FUNCTION public.verify_device_pairing_pin_secure(
  p_owner_mobile text, p_pin_code text, p_device_fingerprint text)
RETURNS json
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  c_max_failures constant integer := 5;
  c_lock_for constant interval := interval '15 minutes';
  v_digits text := regexp_replace(coalesce(p_owner_mobile, ''), '[^0-9]', '', 'g');
  v_mobile text;
  v_fingerprint text := coalesce(p_device_fingerprint, '');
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

  -- Taking the counter row under lock serialises concurrent tries of the same pair, so parallel
  -- requests cannot slip extra guesses past the limit.
  INSERT INTO public.device_pairing_attempts (owner_mobile, device_fingerprint)
  VALUES (v_mobile, v_fingerprint)
  ON CONFLICT (owner_mobile, device_fingerprint) DO NOTHING;
  SELECT * INTO v_attempt FROM public.device_pairing_attempts
   WHERE owner_mobile = v_mobile AND device_fingerprint = v_fingerprint
   FOR UPDATE;

  IF v_attempt.locked_until IS NOT NULL THEN
    IF v_attempt.locked_until > now() THEN
      RETURN json_build_object('success', false, 'locked', true,
                               'message', 'Too many attempts. Try again later.');
    END IF;
    UPDATE public.device_pairing_attempts
       SET failed_count = 0, locked_until = NULL, updated_at = now()
     WHERE owner_mobile = v_mobile AND device_fingerprint = v_fingerprint;
  END IF;

  SELECT * INTO v_pin FROM public.device_link_pins p
   WHERE p.pin_code = p_pin_code
     AND p.is_used IS NOT TRUE
     AND (p.expires_at IS NULL OR p.expires_at > now())
     AND right(regexp_replace(coalesce(p.owner_mobile, ''), '[^0-9]', '', 'g'), 10) = v_mobile
   ORDER BY p.created_at DESC NULLS LAST
   LIMIT 1
   FOR UPDATE;

  IF NOT FOUND THEN
    UPDATE public.device_pairing_attempts
       SET failed_count = failed_count + 1,
           locked_until = CASE WHEN failed_count + 1 >= c_max_failures THEN now() + c_lock_for END,
           updated_at = now()
     WHERE owner_mobile = v_mobile AND device_fingerprint = v_fingerprint;
    RETURN json_build_object('success', false, 'message', 'Invalid or expired PIN.');
  END IF;

  UPDATE public.device_pairing_attempts
     SET failed_count = 0, locked_until = NULL, updated_at = now()
   WHERE owner_mobile = v_mobile AND device_fingerprint = v_fingerprint;
  -- Pairing PINs are lifetime codes: several devices of a shop may pair with the same one.

  RETURN json_build_object(
    'success', true,
    'business_id', v_pin.business_id,
    'owner_user_id', v_pin.owner_user_id,
    'role', v_pin.role,
    'permission_level', v_pin.permission_level,
    'device_label', v_pin.device_label,
    'auto_sync', v_pin.auto_sync);
END $$;

REVOKE ALL ON FUNCTION public.verify_device_pairing_pin_secure(text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.verify_device_pairing_pin_secure(text, text, text) TO anon, authenticated;

-- Sign-in codes asked for by mobile number: for which number and by which client, so that both
-- can be limited. Only the server's own functions read it.
CREATE TABLE IF NOT EXISTS auth.mobile_code_requests (
  id bigserial PRIMARY KEY,
  number_key text NOT NULL,
  client text NOT NULL,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS mobile_code_requests_key ON auth.mobile_code_requests (number_key, created_at DESC);
CREATE INDEX IF NOT EXISTS mobile_code_requests_client ON auth.mobile_code_requests (client, created_at DESC);

-- The last 10 digits of a number, the part every stored form of it shares; NULL for fewer than
-- 7 digits, which identify nobody.
CREATE OR REPLACE FUNCTION auth.number_key(p_number text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN length(d) >= 7 THEN right(d, 10) END
  FROM (SELECT regexp_replace(coalesce(p_number, ''), '[^0-9]', '', 'g') AS d) AS digits
$$;

-- The account registered with this number: the first profile that carries it.
CREATE OR REPLACE FUNCTION auth.account_for_mobile(p_number text, OUT user_id uuid, OUT email text)
LANGUAGE sql STABLE AS $$
  SELECT u.id, u.email FROM public.profiles p JOIN auth.users u ON u.id = p.id
  WHERE auth.number_key(p.mobile_number) = auth.number_key(p_number)
  ORDER BY p.created_at NULLS LAST, p.id
  LIMIT 1
$$;

-- Sends the account registered with the number a sign-in code at its own e-mail address, which
-- the caller never learns. 'invalid', 'limited', 'unregistered' or 'sent'. Every request counts
-- against the number and the client, registered or not, so the answers cannot be harvested fast.
CREATE OR REPLACE FUNCTION auth.request_mobile_code(p_number text, p_client text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  c_per_number constant int := 5;
  c_per_client constant int := 20;
  v_key text := auth.number_key(p_number);
  v_email text;
BEGIN
  IF v_key IS NULL OR length(v_key) < 10 THEN
    RETURN 'invalid';
  END IF;
  IF (SELECT count(*) FROM auth.mobile_code_requests
       WHERE number_key = v_key AND created_at > now() - interval '10 minutes') >= c_per_number
     OR (SELECT count(*) FROM auth.mobile_code_requests
       WHERE client = coalesce(p_client, '') AND created_at > now() - interval '10 minutes') >= c_per_client THEN
    RETURN 'limited';
  END IF;
  INSERT INTO auth.mobile_code_requests (number_key, client) VALUES (v_key, coalesce(p_client, ''));
  SELECT a.email INTO v_email FROM auth.account_for_mobile(v_key) AS a;
  IF v_email IS NULL THEN
    RETURN 'unregistered';
  END IF;
  PERFORM auth.issue_otp(v_email, 'mobile_sign_in', false);
  RETURN 'sent';
END $$;

-- Before anyone is signed in, the sign-up only needs to know whether an address or a number is
-- taken: yes or no, never whose.
CREATE OR REPLACE FUNCTION public.tv_registration_status(p_email text, p_mobile text)
RETURNS json
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT json_build_object(
    'email_taken', coalesce(trim(p_email), '') <> '' AND EXISTS (
      SELECT 1 FROM public.profiles WHERE lower(trim(email)) = lower(trim(p_email))),
    'mobile_taken', auth.number_key(p_mobile) IS NOT NULL AND EXISTS (
      SELECT 1 FROM public.profiles WHERE auth.number_key(mobile_number) = auth.number_key(p_mobile)))
$$;
REVOKE ALL ON FUNCTION public.tv_registration_status(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_registration_status(text, text) TO anon, authenticated;

-- Whether the account of an address is blocked, for the blocked page of a signed-out device.
CREATE OR REPLACE FUNCTION public.tv_account_blocked(p_email text)
RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT coalesce((SELECT p.is_blocked FROM public.profiles p
                    WHERE lower(trim(p.email)) = lower(trim(p_email)) LIMIT 1), false)
$$;
REVOKE ALL ON FUNCTION public.tv_account_blocked(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_account_blocked(text) TO anon, authenticated;
