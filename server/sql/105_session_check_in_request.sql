-- Every request asks these, so they are PL/pgSQL: a function in SQL that is not inlined is parsed
-- and planned again at each call, while PL/pgSQL keeps its plans for the session. Their answers
-- are as before.
CREATE OR REPLACE FUNCTION auth.account_blocked(p_user uuid) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN coalesce((SELECT p.is_blocked FROM public.profiles p WHERE p.id = p_user), false);
END $$;

CREATE OR REPLACE FUNCTION auth.session_status(p_session uuid, p_user uuid) RETURNS text
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN (SELECT CASE
            WHEN s.id IS NULL OR s.revoked_at IS NOT NULL OR s.user_id <> p_user THEN 'revoked'
            WHEN s.device_session_id IS NOT NULL
                 AND NOT EXISTS (SELECT 1 FROM public.device_sessions d WHERE d.id = s.device_session_id) THEN 'revoked'
            WHEN auth.account_blocked(p_user) THEN 'blocked'
            ELSE 'live'
          END
          FROM (SELECT 1) AS one LEFT JOIN auth.sessions s ON s.id = p_session);
END $$;

CREATE OR REPLACE FUNCTION auth.device_paused(p_session uuid) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN EXISTS (SELECT 1 FROM auth.sessions s JOIN public.device_sessions d ON d.id = s.device_session_id
                  WHERE s.id = p_session AND d.is_active IS NOT TRUE);
END $$;

-- A request's look at its session, sent ahead of its own statements in their round trip: it ends
-- the request (and any transaction the statements open) with the session's refusal, so a
-- request costs no round trip of its own for it. Revoked or blocked comes first; a paused
-- device is refused only when the request is not one a paused device may still make (the
-- caller says which).
CREATE OR REPLACE FUNCTION auth.require_live_session(p_session uuid, p_user uuid, p_refuse_paused boolean) RETURNS void
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_status text := auth.session_status(p_session, p_user);
BEGIN
  IF v_status = 'blocked' THEN
    RAISE EXCEPTION 'account blocked' USING ERRCODE = 'TVS02';
  ELSIF v_status <> 'live' THEN
    RAISE EXCEPTION 'session ended' USING ERRCODE = 'TVS01';
  ELSIF p_refuse_paused AND auth.device_paused(p_session) THEN
    RAISE EXCEPTION 'device paused' USING ERRCODE = 'TVS03';
  END IF;
END $$;
REVOKE ALL ON FUNCTION auth.require_live_session(uuid, uuid, boolean) FROM PUBLIC;
