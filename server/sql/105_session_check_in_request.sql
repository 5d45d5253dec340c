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
