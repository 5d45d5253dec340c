-- A request's way in, in one call: its session's check, the caller's settings and the businesses
-- the caller reaches were three statements, each a call into PL/pgSQL of its own. The answers are
-- those of auth.require_live_session, the settings' statement and auth.settle_business_ids, in
-- that order; the role is set last, so the check and the lookup read what they read before (the
-- lookup runs as its owner either way). Without a session to check (p_session NULL: a later round
-- trip of the same request, a realtime look, nobody signed in) it only settles the caller.

SET LOCAL search_path = "$user", public, extensions;

CREATE OR REPLACE FUNCTION auth.enter_request(p_session uuid, p_user uuid, p_refuse_paused boolean, p_role text, p_claims text,
                                              p_client text, p_sub text, p_device text) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  IF p_session IS NOT NULL THEN
    PERFORM auth.require_live_session(p_session, p_user, p_refuse_paused);
  END IF;
  PERFORM pg_catalog.set_config('request.jwt.claims', p_claims, true), pg_catalog.set_config('request.client', p_client, true),
          pg_catalog.set_config('request.jwt.sub', p_sub, true), pg_catalog.set_config('request.jwt.device', p_device, true);
  -- Nobody signed in reaches no business: nothing to settle.
  IF p_role = 'authenticated' THEN
    PERFORM pg_catalog.set_config('tv.business_ids', ARRAY(SELECT public.tv_accessible_business_ids())::text, true),
            pg_catalog.set_config('tv.business_ids_of', public.tv_caller_key(), true);
  END IF;
  PERFORM pg_catalog.set_config('role', p_role, true);
END $$;
REVOKE ALL ON FUNCTION auth.enter_request(uuid, uuid, boolean, text, text, text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION auth.enter_request(uuid, uuid, boolean, text, text, text, text, text) TO anon, authenticated;

