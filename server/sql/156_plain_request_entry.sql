-- A request's way in cost about as much as a small write: its session's check was three PL/pgSQL
-- functions deep (the session, the account, the device), and its businesses a security-definer
-- function whose settings are put in place and taken back on every call. Each is one plain query
-- now, written as a set-returning SQL function so PostgreSQL plans it into the statement that
-- reads it. They run as the functions they replace ran: as the server's own role, which owns them.
-- The answers are the same, in the same order: revoked or blocked first, a paused device after.

SET LOCAL search_path = "$user", public, extensions;

-- 'revoked', 'blocked', 'paused' (only when asked to refuse a paused device) or 'live'.
CREATE OR REPLACE FUNCTION auth.session_standing(p_session uuid, p_user uuid, p_refuse_paused boolean) RETURNS SETOF text
LANGUAGE sql STABLE AS $$
  SELECT CASE
           WHEN s.id IS NULL OR s.revoked_at IS NOT NULL OR s.user_id <> p_user THEN 'revoked'
           WHEN s.device_session_id IS NOT NULL AND d.id IS NULL THEN 'revoked'
           WHEN coalesce(p.is_blocked, false) THEN 'blocked'
           WHEN p_refuse_paused AND d.id IS NOT NULL AND d.is_active IS NOT TRUE THEN 'paused'
           ELSE 'live'
         END
    FROM (SELECT 1) AS one
    LEFT JOIN auth.sessions s ON s.id = p_session
    LEFT JOIN public.device_sessions d ON d.id = s.device_session_id
    LEFT JOIN public.profiles p ON p.id = p_user
$$;
REVOKE ALL ON FUNCTION auth.session_standing(uuid, uuid, boolean) FROM PUBLIC;

CREATE OR REPLACE FUNCTION auth.require_live_session(p_session uuid, p_user uuid, p_refuse_paused boolean) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_standing text;
BEGIN
  SELECT s INTO v_standing FROM auth.session_standing(p_session, p_user, p_refuse_paused) AS s;
  IF v_standing = 'blocked' THEN
    RAISE EXCEPTION 'account blocked' USING ERRCODE = 'TVS02';
  ELSIF v_standing = 'paused' THEN
    RAISE EXCEPTION 'device paused' USING ERRCODE = 'TVS03';
  ELSIF v_standing IS DISTINCT FROM 'live' THEN
    RAISE EXCEPTION 'session ended' USING ERRCODE = 'TVS01';
  END IF;
END $$;
REVOKE ALL ON FUNCTION auth.require_live_session(uuid, uuid, boolean) FROM PUBLIC;

-- The businesses an account reaches, as public.tv_accessible_business_ids answers them for its
-- caller: through a device, that device's business if the account still owns it; else every
-- business the account owns; nobody signed in (no account) none.
CREATE OR REPLACE FUNCTION auth.caller_business_ids(p_user uuid, p_device uuid) RETURNS SETOF text
LANGUAGE sql STABLE AS $$
  SELECT b.id
    FROM public.businesses b
   WHERE b.owner_id = p_user::text
     AND (p_device IS NULL OR b.id IN (SELECT d.business_id FROM public.device_sessions d WHERE d.id = p_device))
$$;
REVOKE ALL ON FUNCTION auth.caller_business_ids(uuid, uuid) FROM PUBLIC;

-- The caller's account and device are read from the claims as auth.uid() and
-- public.tv_device_session_id() read them once set, and the businesses' key is the one
-- public.tv_caller_key() gives then: every setting goes in one statement, the role last.
CREATE OR REPLACE FUNCTION auth.enter_request(p_session uuid, p_user uuid, p_refuse_paused boolean, p_role text, p_claims text,
                                              p_client text, p_sub text, p_device text) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  v_standing text;
  -- Nobody signed in reaches no business: nothing to settle.
  v_signed_in boolean := p_role = 'authenticated';
  v_user uuid;
  v_device uuid;
BEGIN
  IF p_session IS NOT NULL THEN
    SELECT s INTO v_standing FROM auth.session_standing(p_session, p_user, p_refuse_paused) AS s;
    IF v_standing = 'blocked' THEN
      RAISE EXCEPTION 'account blocked' USING ERRCODE = 'TVS02';
    ELSIF v_standing = 'paused' THEN
      RAISE EXCEPTION 'device paused' USING ERRCODE = 'TVS03';
    ELSIF v_standing IS DISTINCT FROM 'live' THEN
      RAISE EXCEPTION 'session ended' USING ERRCODE = 'TVS01';
    END IF;
  END IF;
  IF v_signed_in THEN
    v_user := coalesce(nullif(p_sub, ''), nullif(coalesce(nullif(p_claims, ''), '{}')::jsonb ->> 'sub', ''))::uuid;
    v_device := CASE WHEN p_sub <> '' THEN nullif(p_device, '')::uuid
                     ELSE nullif(coalesce(nullif(p_claims, ''), '{}')::jsonb ->> 'device_session_id', '')::uuid END;
  END IF;
  PERFORM pg_catalog.set_config('request.jwt.claims', p_claims, true), pg_catalog.set_config('request.client', p_client, true),
          pg_catalog.set_config('request.jwt.sub', p_sub, true), pg_catalog.set_config('request.jwt.device', p_device, true),
          CASE WHEN v_signed_in
               THEN pg_catalog.set_config('tv.business_ids', ARRAY(SELECT b FROM auth.caller_business_ids(v_user, v_device) AS b)::text, true) END,
          CASE WHEN v_signed_in
               THEN pg_catalog.set_config('tv.business_ids_of',
                                          concat_ws(chr(31), coalesce(p_sub, ''), coalesce(p_device, ''), coalesce(p_claims, '')), true) END,
          pg_catalog.set_config('role', p_role, true);
END $$;
REVOKE ALL ON FUNCTION auth.enter_request(uuid, uuid, boolean, text, text, text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION auth.enter_request(uuid, uuid, boolean, text, text, text, text, text) TO anon, authenticated;
