-- Linked devices act with a credential of their own: an auth session of the owner's account
-- bound to one device_sessions row. Its access token names that row; the row decides which
-- business the device reaches and what it may write there. Deleting the row ends the session;
-- deactivating it stops every write. Pairing PINs are kept only as salted hashes.


SET LOCAL search_path = "$user", public, extensions;
ALTER TABLE auth.sessions ADD COLUMN IF NOT EXISTS device_session_id uuid;
CREATE INDEX IF NOT EXISTS sessions_device ON auth.sessions (device_session_id) WHERE device_session_id IS NOT NULL;

-- Which linked device a PIN was reissued for, and which device it paired (it is spent then).
ALTER TABLE public.device_link_pins ADD COLUMN IF NOT EXISTS target_session_id uuid;
ALTER TABLE public.device_link_pins ADD COLUMN IF NOT EXISTS paired_session_id uuid;

-- PINs stored in clear before this: hashed in place; the pending rows that carried them in
-- their fingerprint go (lists never showed them).
UPDATE public.device_link_pins SET pin_code = crypt(pin_code, gen_salt('bf')) WHERE pin_code ~ '^[0-9]{4}$';
DELETE FROM public.device_sessions WHERE device_fingerprint LIKE 'PIN:%';

---------------------------------------------------------------------------------------------------
-- The device row of the current request's credential; NULL for the owner's own sessions.
CREATE OR REPLACE FUNCTION public.tv_device_session_id() RETURNS uuid
LANGUAGE sql STABLE AS $$
  SELECT nullif(auth.claims() ->> 'device_session_id', '')::uuid
$$;
GRANT EXECUTE ON FUNCTION public.tv_device_session_id() TO anon, authenticated;

CREATE OR REPLACE FUNCTION public.tv_is_device() RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT public.tv_device_session_id() IS NOT NULL
$$;
GRANT EXECUTE ON FUNCTION public.tv_is_device() TO anon, authenticated;

-- A device credential reaches only the business of its row, and only while the row exists.
CREATE OR REPLACE FUNCTION public.tv_accessible_business_ids() RETURNS SETOF text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, auth AS $$
DECLARE
  v_device uuid := public.tv_device_session_id();
BEGIN
  IF auth.uid() IS NULL THEN
    RETURN;
  END IF;
  IF v_device IS NOT NULL THEN
    RETURN QUERY SELECT d.business_id FROM public.device_sessions d
                   JOIN public.businesses b ON b.id = d.business_id AND b.owner_id = auth.uid()::text
                  WHERE d.id = v_device;
    RETURN;
  END IF;
  RETURN QUERY SELECT b.id FROM public.businesses b WHERE b.owner_id = auth.uid()::text;
END $$;

-- Whether the caller may 'add', 'edit' or 'delete' business rows. The owner's sessions may do
-- everything; a device follows its row as it is now: active, and its level (a cashier adds and
-- edits, never deletes).
CREATE OR REPLACE FUNCTION public.tv_device_may(p_op text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, auth AS $$
DECLARE
  v_device uuid := public.tv_device_session_id();
  v_row public.device_sessions;
  v_cashier boolean;
  v_level integer;
BEGIN
  IF v_device IS NULL THEN
    RETURN true;
  END IF;
  SELECT * INTO v_row FROM public.device_sessions WHERE id = v_device;
  IF NOT FOUND OR v_row.is_active IS NOT TRUE THEN
    RETURN false;
  END IF;
  v_cashier := lower(coalesce(v_row.role, '')) = 'cashier';
  v_level := coalesce(v_row.permission_level, 1);
  RETURN CASE p_op
    WHEN 'add' THEN v_cashier OR v_level >= 2
    WHEN 'edit' THEN v_cashier OR v_level >= 3
    WHEN 'delete' THEN NOT v_cashier AND v_level >= 4
    ELSE false
  END;
END $$;
GRANT EXECUTE ON FUNCTION public.tv_device_may(text) TO authenticated;

-- The write rules on every business table, on top of the business rule.
DO $$
DECLARE t text;
BEGIN
  FOR t IN SELECT public.tv_shop_tables() LOOP
    EXECUTE format('CREATE POLICY %I ON public.%I AS RESTRICTIVE FOR INSERT TO authenticated '
                   'WITH CHECK (public.tv_device_may(''add''))', t || '_device_add', t);
    EXECUTE format('CREATE POLICY %I ON public.%I AS RESTRICTIVE FOR UPDATE TO authenticated '
                   'USING (public.tv_device_may(''edit'')) WITH CHECK (public.tv_device_may(''edit''))', t || '_device_edit', t);
    EXECUTE format('CREATE POLICY %I ON public.%I AS RESTRICTIVE FOR DELETE TO authenticated '
                   'USING (public.tv_device_may(''delete''))', t || '_device_delete', t);
  END LOOP;
END $$;

-- A device sees its own business row and changes no business; it never reads the owner's
-- profile (it holds the owner's PIN verifier): the pairing answer carries what it needs.
CREATE POLICY businesses_device_scope ON public.businesses AS RESTRICTIVE FOR ALL TO authenticated
  USING (NOT public.tv_is_device() OR id IN (SELECT public.tv_accessible_business_ids()));
CREATE POLICY businesses_device_read_only ON public.businesses AS RESTRICTIVE FOR INSERT TO authenticated
  WITH CHECK (NOT public.tv_is_device());
CREATE POLICY businesses_device_no_update ON public.businesses AS RESTRICTIVE FOR UPDATE TO authenticated
  USING (NOT public.tv_is_device());
CREATE POLICY businesses_device_no_delete ON public.businesses AS RESTRICTIVE FOR DELETE TO authenticated
  USING (NOT public.tv_is_device());
CREATE POLICY profiles_not_devices ON public.profiles AS RESTRICTIVE FOR ALL TO authenticated
  USING (NOT public.tv_is_device()) WITH CHECK (NOT public.tv_is_device());

-- PINs are the owner's: devices never see them. Whoever writes one, it is stored only as a
-- salted hash, and it must differ from every unspent PIN of its business.
CREATE POLICY device_link_pins_not_devices ON public.device_link_pins AS RESTRICTIVE FOR ALL TO authenticated
  USING (NOT public.tv_is_device()) WITH CHECK (NOT public.tv_is_device());
REVOKE UPDATE ON public.device_link_pins FROM authenticated;

CREATE OR REPLACE FUNCTION public.tv_hash_link_pin() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, extensions, pg_temp AS $$
BEGIN
  IF NEW.pin_code ~ '^[0-9]{4}$' THEN
    IF EXISTS (SELECT 1 FROM public.device_link_pins p
                WHERE p.business_id = NEW.business_id AND p.id IS DISTINCT FROM NEW.id
                  AND p.is_used IS NOT TRUE AND (p.expires_at IS NULL OR p.expires_at > now())
                  AND crypt(NEW.pin_code, p.pin_code) = p.pin_code) THEN
      RAISE EXCEPTION 'This PIN is already in use in the business' USING ERRCODE = '23505';
    END IF;
    NEW.pin_code := crypt(NEW.pin_code, gen_salt('bf'));
  ELSIF TG_OP = 'INSERT' OR NEW.pin_code IS DISTINCT FROM OLD.pin_code THEN
    RAISE EXCEPTION 'A pairing PIN is 4 digits' USING ERRCODE = '22023';
  END IF;
  RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS device_link_pins_hash ON public.device_link_pins;
CREATE TRIGGER device_link_pins_hash BEFORE INSERT OR UPDATE ON public.device_link_pins
  FOR EACH ROW EXECUTE FUNCTION public.tv_hash_link_pin();

-- Device rows are administered by the owner only. A device may keep its own row alive (last
-- activity, its detected name and type) and switch itself off at sign-out; it never makes a
-- row, removes one, or changes a role, level, sync flag or binding.
CREATE OR REPLACE FUNCTION public.tv_guard_device_rows() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_device uuid := public.tv_device_session_id();
BEGIN
  IF v_device IS NULL OR current_user NOT IN ('anon', 'authenticated') THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP = 'UPDATE' AND OLD.id = v_device
     AND NEW.id = OLD.id
     AND NEW.business_id IS NOT DISTINCT FROM OLD.business_id
     AND NEW.owner_user_id IS NOT DISTINCT FROM OLD.owner_user_id
     AND NEW.device_fingerprint IS NOT DISTINCT FROM OLD.device_fingerprint
     AND NEW.role IS NOT DISTINCT FROM OLD.role
     AND NEW.permission_level IS NOT DISTINCT FROM OLD.permission_level
     AND NEW.auto_sync IS NOT DISTINCT FROM OLD.auto_sync
     AND NEW.ip_address IS NOT DISTINCT FROM OLD.ip_address
     AND (NEW.is_active IS NOT DISTINCT FROM OLD.is_active OR NEW.is_active IS FALSE) THEN
    RETURN NEW;
  END IF;
  RAISE EXCEPTION 'Only the owner administers linked devices' USING ERRCODE = '42501';
END $$;
DROP TRIGGER IF EXISTS device_sessions_guard ON public.device_sessions;
CREATE TRIGGER device_sessions_guard BEFORE INSERT OR UPDATE OR DELETE ON public.device_sessions
  FOR EACH ROW EXECUTE FUNCTION public.tv_guard_device_rows();

-- A removed device loses its credential and every PIN bound to it.
CREATE OR REPLACE FUNCTION public.tv_device_row_removed() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, auth, extensions, pg_temp AS $$
BEGIN
  UPDATE auth.sessions SET revoked_at = now() WHERE device_session_id = OLD.id AND revoked_at IS NULL;
  UPDATE auth.refresh_tokens t SET revoked = true
    FROM auth.sessions s WHERE s.device_session_id = OLD.id AND t.session_id = s.id AND NOT t.revoked;
  DELETE FROM public.device_link_pins WHERE target_session_id = OLD.id OR paired_session_id = OLD.id;
  RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS device_sessions_removed ON public.device_sessions;
CREATE TRIGGER device_sessions_removed AFTER DELETE ON public.device_sessions
  FOR EACH ROW EXECUTE FUNCTION public.tv_device_row_removed();

-- A device's credential stands only while its row does.
CREATE OR REPLACE FUNCTION auth.session_status(p_session uuid, p_user uuid) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE
    WHEN s.id IS NULL OR s.revoked_at IS NOT NULL OR s.user_id <> p_user THEN 'revoked'
    WHEN s.device_session_id IS NOT NULL
         AND NOT EXISTS (SELECT 1 FROM public.device_sessions d WHERE d.id = s.device_session_id) THEN 'revoked'
    WHEN auth.account_blocked(p_user) THEN 'blocked'
    ELSE 'live'
  END
  FROM (SELECT 1) AS one LEFT JOIN auth.sessions s ON s.id = p_session
$$;

-- What an access token of a session says beyond its account: for a device credential its row,
-- business, role and level (as they are when the token is made).
CREATE OR REPLACE FUNCTION auth.device_claims(p_session uuid) RETURNS json
LANGUAGE sql STABLE AS $$
  SELECT json_build_object('device_session_id', d.id, 'business_id', d.business_id,
                           'device_role', d.role, 'device_level', d.permission_level)
    FROM auth.sessions s JOIN public.device_sessions d ON d.id = s.device_session_id
   WHERE s.id = p_session
$$;

---------------------------------------------------------------------------------------------------
-- Issues a pairing PIN of one of the caller's businesses and answers it in clear, this once.
-- A PIN is unique among the business's unspent PINs; one reissued for a linked device replaces
-- that device's earlier PINs.
CREATE OR REPLACE FUNCTION public.issue_device_pairing_pin(
  p_business_id text, p_device_label text, p_role text, p_permission_level integer, p_target_session_id text)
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
                                       permission_level, auto_sync, expires_at, is_used, target_session_id)
  VALUES (p_business_id, v_uid, v_mobile, v_pin, nullif(trim(coalesce(p_device_label, '')), ''),
          v_role, v_level, true, NULL, false, v_target)
  RETURNING id INTO v_id;
  RETURN json_build_object('pin', v_pin, 'id', v_id);
END $$;
REVOKE ALL ON FUNCTION public.issue_device_pairing_pin(text, text, text, integer, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.issue_device_pairing_pin(text, text, text, integer, text) TO authenticated;

---------------------------------------------------------------------------------------------------
-- A device proves it was given a pairing PIN by the owner of a mobile number. On success the
-- PIN is spent, the device gets (or keeps) its row with the PIN's role and level, and a fresh
-- credential: a session of the owner's account bound to that row, answered as a refresh token
-- for the auth endpoint. Wrong tries count per owner number across all devices; the fifth in
-- 15 minutes locks the number for 15 minutes (the counts are rows, so a restart keeps them).
DROP FUNCTION IF EXISTS public.verify_device_pairing_pin_secure(text, text, text);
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
   ORDER BY p.created_at DESC NULLS LAST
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
    'device_label', v_row.device_name,
    'auto_sync', v_pin.auto_sync,
    'profile', v_profile,
    'business', v_business,
    'session', to_jsonb(v_row),
    'refresh_token', v_token);
END $$;
REVOKE ALL ON FUNCTION public.verify_device_pairing_pin_secure(text, text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.verify_device_pairing_pin_secure(text, text, text, text) TO anon, authenticated;

-- Withdraws an unspent PIN of one of the caller's businesses by its digits (only the hash is
-- kept, so the owner names it this way); answers how many rows went.
CREATE OR REPLACE FUNCTION public.revoke_device_pairing_pin(p_business_id text, p_pin_code text)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, extensions, pg_temp AS $$
DECLARE
  v_count integer;
BEGIN
  IF auth.uid() IS NULL OR public.tv_is_device() THEN
    RAISE EXCEPTION 'Only the owner withdraws pairing PINs' USING ERRCODE = '42501';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM public.businesses b WHERE b.id = p_business_id AND b.owner_id = auth.uid()::text) THEN
    RAISE EXCEPTION 'Not your business' USING ERRCODE = '42501';
  END IF;
  DELETE FROM public.device_link_pins p
   WHERE p.business_id = p_business_id AND crypt(coalesce(p_pin_code, ''), p.pin_code) = p.pin_code;
  GET DIAGNOSTICS v_count = ROW_COUNT;
  RETURN v_count;
END $$;
REVOKE ALL ON FUNCTION public.revoke_device_pairing_pin(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.revoke_device_pairing_pin(text, text) TO authenticated;
