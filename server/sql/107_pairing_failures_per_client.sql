-- Wrong pairing PINs count per owner number and client together (5 in 15 minutes hold that pair
-- for 15 minutes, longer each time), so a stranger who knows the owner's number (it is on every
-- bill) holds only the stranger's own client; the owner's new counter at another address pairs.
-- Across clients a number has a ceiling (30 wrong PINs in 15 minutes) that holds its pairing on
-- every client, longer each time, so guesses spread over many addresses stay bounded. A right PIN
-- resets no count: the tries are per window, whoever else pairs meanwhile.

-- Proving a PIN, as before, counted per client.
CREATE OR REPLACE FUNCTION public.verify_device_pairing_pin_secure(
  p_owner_mobile text, p_pin_code text, p_device_fingerprint text, p_device_name text DEFAULT NULL)
RETURNS json
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, extensions, pg_temp AS $$
DECLARE
  c_window constant interval := interval '15 minutes';
  v_client text := auth.request_client();
  v_digits text := regexp_replace(coalesce(p_owner_mobile, ''), '[^0-9]', '', 'g');
  v_fingerprint text := trim(coalesce(p_device_fingerprint, ''));
  v_mobile text;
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

  -- A number without PINs gets the same answer and leaves no count, so made-up numbers cannot
  -- grow the counters.
  IF NOT EXISTS (SELECT 1 FROM public.device_link_pins p WHERE public.tv_mobile_tail(p.owner_mobile) = v_mobile) THEN
    RETURN json_build_object('success', false, 'message', 'Invalid or expired PIN.');
  END IF;
  -- The number's count under lock serialises its tries, so parallel requests slip no extra
  -- guesses past the counts; a held client is refused before any PIN is looked at.
  INSERT INTO auth.rate_counters (scope, key) VALUES ('pairing_account', v_mobile) ON CONFLICT DO NOTHING;
  PERFORM 1 FROM auth.rate_counters c WHERE c.scope = 'pairing_account' AND c.key = v_mobile FOR UPDATE;
  IF auth.failures_held('pairing', v_mobile, v_client) THEN
    RETURN json_build_object('success', false, 'locked', true, 'message', 'Too many attempts. Try again later.');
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
    IF auth.count_failure('pairing', v_mobile, v_client, 5, auth.setting_int('tv.pairing_failures_per_owner', 30), c_window) THEN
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

-- The counters above replace the table the tries were counted in.
DROP TABLE IF EXISTS public.device_pairing_attempts;
