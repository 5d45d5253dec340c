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
