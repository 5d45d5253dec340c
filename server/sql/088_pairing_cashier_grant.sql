-- Pairing PINs of the cashier roster: a PIN issued for a cashier carries the cashier's id and
-- slot label into the grant, and the owner can stop a PIN without withdrawing it. A stopped PIN
-- pairs nothing (the device is told so) until the owner resumes it.

SET LOCAL search_path = "$user", public, extensions;
ALTER TABLE public.device_link_pins ADD COLUMN IF NOT EXISTS cashier_id text;
ALTER TABLE public.device_link_pins ADD COLUMN IF NOT EXISTS cashier_slot text;
ALTER TABLE public.device_link_pins ADD COLUMN IF NOT EXISTS is_blocked boolean NOT NULL DEFAULT false;

---------------------------------------------------------------------------------------------------
-- Issuing, as before, with the cashier's id and slot label when the PIN is a roster cashier's.
DROP FUNCTION IF EXISTS public.issue_device_pairing_pin(text, text, text, integer, text);
CREATE OR REPLACE FUNCTION public.issue_device_pairing_pin(
  p_business_id text, p_device_label text, p_role text, p_permission_level integer, p_target_session_id text DEFAULT NULL,
  p_cashier_id text DEFAULT NULL, p_cashier_slot text DEFAULT NULL)
RETURNS json
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, extensions, pg_temp AS $$
DECLARE
  v_uid text := auth.uid()::text;
  v_role text := lower(trim(coalesce(p_role, '')));
  v_level integer := coalesce(p_permission_level, 1);
  v_target uuid;
  v_mobile text;
  v_pin text;
  v_tries integer := 0;
  v_id uuid;
BEGIN
  IF v_uid IS NULL OR public.tv_is_device() THEN
    RAISE EXCEPTION 'Only the owner issues pairing PINs' USING ERRCODE = '42501';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM public.businesses b WHERE b.id = p_business_id AND b.owner_id = v_uid) THEN
    RAISE EXCEPTION 'Not your business' USING ERRCODE = '42501';
  END IF;
  IF v_role = '' THEN
    v_role := 'staff';
  END IF;
  IF v_role = 'owner' THEN
    RAISE EXCEPTION 'A linked device cannot be the owner' USING ERRCODE = '22023';
  END IF;
  -- Level 5 (the cashier's counter) is stored as role cashier with level 2.
  IF v_role = 'cashier' OR v_level > 4 THEN
    v_level := 2;
  END IF;
  v_level := greatest(v_level, 1);
  IF nullif(trim(coalesce(p_target_session_id, '')), '') IS NOT NULL THEN
    SELECT d.id INTO v_target FROM public.device_sessions d
     WHERE d.id::text = trim(p_target_session_id) AND d.business_id = p_business_id;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'No such device' USING ERRCODE = '22023';
    END IF;
    DELETE FROM public.device_link_pins WHERE target_session_id = v_target OR paired_session_id = v_target;
  END IF;
  SELECT mobile_number INTO v_mobile FROM public.profiles WHERE id = auth.uid();
  IF length(public.tv_mobile_tail(v_mobile)) < 10 THEN
    RAISE EXCEPTION 'The owner profile has no mobile number' USING ERRCODE = '22023';
  END IF;
  LOOP
    v_tries := v_tries + 1;
    v_pin := (1000 + (('x' || encode(gen_random_bytes(4), 'hex'))::bit(32)::bigint % 9000))::text;
    EXIT WHEN NOT EXISTS (
      SELECT 1 FROM public.device_link_pins p
       WHERE p.business_id = p_business_id AND p.is_used IS NOT TRUE
         AND (p.expires_at IS NULL OR p.expires_at > now())
         AND crypt(v_pin, p.pin_code) = p.pin_code);
    IF v_tries >= 40 THEN
      RAISE EXCEPTION 'No free pairing PIN is left for this business' USING ERRCODE = '53400';
    END IF;
  END LOOP;
  INSERT INTO public.device_link_pins (business_id, owner_user_id, owner_mobile, pin_code, device_label, role,
                                       permission_level, auto_sync, expires_at, is_used, target_session_id,
                                       cashier_id, cashier_slot)
  VALUES (p_business_id, v_uid, v_mobile, v_pin, nullif(trim(coalesce(p_device_label, '')), ''),
          v_role, v_level, true, NULL, false, v_target,
          left(nullif(trim(coalesce(p_cashier_id, '')), ''), 100), left(nullif(trim(coalesce(p_cashier_slot, '')), ''), 120))
  RETURNING id INTO v_id;
  RETURN json_build_object('pin', v_pin, 'id', v_id);
END $$;
REVOKE ALL ON FUNCTION public.issue_device_pairing_pin(text, text, text, integer, text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.issue_device_pairing_pin(text, text, text, integer, text, text, text) TO authenticated;

---------------------------------------------------------------------------------------------------
-- Proving a PIN, as before; a stopped PIN is told apart, and the grant names the cashier.
CREATE OR REPLACE FUNCTION public.verify_device_pairing_pin_secure(
  p_owner_mobile text, p_pin_code text, p_device_fingerprint text, p_device_name text DEFAULT NULL)
RETURNS json
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, extensions, pg_temp AS $$
DECLARE
  c_max_failures constant integer := 5;
  c_window constant interval := interval '15 minutes';
  v_digits text := regexp_replace(coalesce(p_owner_mobile, ''), '[^0-9]', '', 'g');
  v_fingerprint text := trim(coalesce(p_device_fingerprint, ''));
  v_mobile text;
  v_attempt public.device_pairing_attempts;
  v_pin public.device_link_pins;
  v_owner text;
  v_found boolean;
  v_row public.device_sessions;
  v_name text;
  v_session uuid;
  v_token text;
  v_profile jsonb;
  v_business jsonb;
BEGIN
  IF length(v_digits) < 10 THEN
    RETURN json_build_object('success', false, 'message', 'Invalid owner mobile number format.');
  END IF;
  IF p_pin_code IS NULL OR p_pin_code !~ '^[0-9]{4}$' THEN
    RETURN json_build_object('success', false, 'message', 'PIN must be exactly 4 digits');
  END IF;
  IF v_fingerprint = '' OR length(v_fingerprint) > 100 OR v_fingerprint LIKE 'PIN:%' THEN
    RETURN json_build_object('success', false, 'message', 'This device has no usable fingerprint.');
  END IF;
  v_mobile := right(v_digits, 10);

  -- A number without PINs gets the same answer and leaves no row, so made-up numbers cannot
  -- grow the table.
  IF NOT EXISTS (SELECT 1 FROM public.device_link_pins p WHERE public.tv_mobile_tail(p.owner_mobile) = v_mobile) THEN
    RETURN json_build_object('success', false, 'message', 'Invalid or expired PIN.');
  END IF;
  INSERT INTO public.device_pairing_attempts (owner_mobile) VALUES (v_mobile) ON CONFLICT DO NOTHING;
  SELECT * INTO v_attempt FROM public.device_pairing_attempts WHERE owner_mobile = v_mobile FOR UPDATE;
  IF v_attempt.locked_until > now() THEN
    RETURN json_build_object('success', false, 'locked', true, 'message', 'Too many attempts. Try again later.');
  END IF;
  IF v_attempt.locked_until IS NOT NULL OR v_attempt.window_started < now() - c_window THEN
    UPDATE public.device_pairing_attempts
       SET failed_count = 0, locked_until = NULL, window_started = now(), updated_at = now()
     WHERE owner_mobile = v_mobile;
  END IF;

  SELECT p.* INTO v_pin FROM public.device_link_pins p
    JOIN public.businesses b ON b.id = p.business_id
   WHERE public.tv_mobile_tail(p.owner_mobile) = v_mobile
     AND p.is_used IS NOT TRUE
     AND (p.expires_at IS NULL OR p.expires_at > now())
     AND crypt(p_pin_code, p.pin_code) = p.pin_code
   ORDER BY p.is_blocked, p.created_at DESC NULLS LAST
   LIMIT 1
   FOR UPDATE OF p;
  v_found := FOUND;
  -- The business row says whose PIN it is, whatever the PIN row claims.
  IF v_found THEN
    SELECT b.owner_id INTO v_owner FROM public.businesses b WHERE b.id = v_pin.business_id;
  END IF;

  IF NOT v_found OR v_owner IS NULL OR auth.account_blocked(v_owner::uuid) THEN
    UPDATE public.device_pairing_attempts
       SET failed_count = failed_count + 1,
           locked_until = CASE WHEN failed_count + 1 >= c_max_failures THEN now() + c_window END,
           updated_at = now()
     WHERE owner_mobile = v_mobile
     RETURNING * INTO v_attempt;
    DELETE FROM public.device_pairing_attempts
     WHERE owner_mobile <> v_mobile
       AND window_started < now() - c_window
       AND (locked_until IS NULL OR locked_until < now());
    IF v_attempt.locked_until IS NOT NULL THEN
      RETURN json_build_object('success', false, 'locked', true, 'message', 'Too many attempts. Try again later.');
    END IF;
    RETURN json_build_object('success', false, 'message', 'Invalid or expired PIN.');
  END IF;

  -- The right PIN of a cashier the owner stopped: no row, no credential, the PIN kept for when
  -- the owner resumes, and not a wrong try either.
  IF v_pin.is_blocked THEN
    RETURN json_build_object('success', false, 'is_blocked', true,
                             'message', 'Cashier access is stopped by the Owner. Please contact the Owner.');
  END IF;

  v_name := coalesce(nullif(trim(coalesce(v_pin.device_label, '')), ''), nullif(trim(coalesce(p_device_name, '')), ''), 'Linked Device');
  IF v_name = 'Follower Device' AND nullif(trim(coalesce(p_device_name, '')), '') IS NOT NULL THEN
    v_name := trim(p_device_name);
  END IF;
  -- The owner's own device is never turned into a follower of itself.
  IF EXISTS (SELECT 1 FROM public.device_sessions d
              WHERE d.business_id = v_pin.business_id AND d.device_fingerprint = v_fingerprint
                AND lower(coalesce(d.role, '')) = 'owner') THEN
    RETURN json_build_object('success', false, 'message', 'This is the owner''s own device.');
  END IF;
  INSERT INTO public.device_sessions AS d (business_id, owner_user_id, device_fingerprint, device_name, device_type, role,
                                           permission_level, is_active, last_active_at, auto_sync, ip_address)
  VALUES (v_pin.business_id, v_owner, v_fingerprint, left(v_name, 120), 'desktop', v_pin.role,
          v_pin.permission_level, true, now(), coalesce(v_pin.auto_sync, true), 'SYNC:ON')
  ON CONFLICT (business_id, device_fingerprint) DO UPDATE
     SET owner_user_id = EXCLUDED.owner_user_id, device_name = EXCLUDED.device_name, device_type = 'desktop',
         role = EXCLUDED.role, permission_level = EXCLUDED.permission_level, is_active = true,
         last_active_at = now(), auto_sync = EXCLUDED.auto_sync, ip_address = EXCLUDED.ip_address
  RETURNING * INTO v_row;

  UPDATE public.device_link_pins SET is_used = true, paired_session_id = v_row.id, owner_user_id = v_owner WHERE id = v_pin.id;

  -- One credential per device: an earlier one of this row ends.
  UPDATE auth.sessions SET revoked_at = now() WHERE device_session_id = v_row.id AND revoked_at IS NULL;
  UPDATE auth.refresh_tokens t SET revoked = true
    FROM auth.sessions s WHERE s.device_session_id = v_row.id AND t.session_id = s.id AND NOT t.revoked;
  INSERT INTO auth.sessions (user_id, method, device_session_id)
  VALUES (v_owner::uuid, 'device_pin', v_row.id) RETURNING id INTO v_session;
  v_token := auth.issue_refresh_token(v_owner::uuid, v_session);

  -- The owner's profile without its PIN verifier and sign-in details.
  SELECT to_jsonb(p) - 'pin' - 'device_fingerprint' - 'is_blocked' - 'blocked_at' INTO v_profile
    FROM public.profiles p WHERE p.id = v_owner::uuid;
  SELECT to_jsonb(b) INTO v_business FROM public.businesses b WHERE b.id = v_pin.business_id;

  RETURN json_build_object(
    'success', true,
    'business_id', v_pin.business_id,
    'owner_user_id', v_owner,
    'role', v_pin.role,
    'permission_level', v_pin.permission_level,
    'device_label', coalesce(nullif(trim(coalesce(v_pin.device_label, '')), ''), v_row.device_name),
    'cashier_id', v_pin.cashier_id,
    'cashier_slot', v_pin.cashier_slot,
    'is_blocked', false,
    'auto_sync', v_pin.auto_sync,
    'profile', v_profile,
    'business', v_business,
    'session', to_jsonb(v_row),
    'refresh_token', v_token);
END $$;
REVOKE ALL ON FUNCTION public.verify_device_pairing_pin_secure(text, text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.verify_device_pairing_pin_secure(text, text, text, text) TO anon, authenticated;

---------------------------------------------------------------------------------------------------
-- Stops or resumes the unspent PINs of one of the caller's businesses with these digits (only
-- the hash is kept, so the owner names a PIN this way); answers how many rows changed.
CREATE OR REPLACE FUNCTION public.set_device_pairing_pin_blocked(p_business_id text, p_pin_code text, p_blocked boolean)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, extensions, pg_temp AS $$
DECLARE
  v_count integer;
BEGIN
  IF auth.uid() IS NULL OR public.tv_is_device() THEN
    RAISE EXCEPTION 'Only the owner stops pairing PINs' USING ERRCODE = '42501';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM public.businesses b WHERE b.id = p_business_id AND b.owner_id = auth.uid()::text) THEN
    RAISE EXCEPTION 'Not your business' USING ERRCODE = '42501';
  END IF;
  UPDATE public.device_link_pins p SET is_blocked = coalesce(p_blocked, true)
   WHERE p.business_id = p_business_id AND p.is_used IS NOT TRUE
     AND crypt(coalesce(p_pin_code, ''), p.pin_code) = p.pin_code;
  GET DIAGNOSTICS v_count = ROW_COUNT;
  RETURN v_count;
END $$;
REVOKE ALL ON FUNCTION public.set_device_pairing_pin_blocked(text, text, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.set_device_pairing_pin_blocked(text, text, boolean) TO authenticated;
