-- A paused counter cannot renew its session either, or it would keep a working credential for
-- as long as the pause lasts. Its refresh token is refused with 'paused' but left unspent and its
-- session standing: once the owner resumes the counter, the same token renews it. A token reused
-- while its session lives still ends that session, paused or not.
CREATE OR REPLACE FUNCTION auth.refresh_session(p_token text, OUT user_id uuid, OUT session_id uuid, OUT token text, OUT status text)
LANGUAGE plpgsql AS $$
DECLARE
  v_row auth.refresh_tokens;
  v_session auth.sessions;
BEGIN
  status := 'invalid';
  SELECT * INTO v_row FROM auth.refresh_tokens
   WHERE token_hash = encode(digest(coalesce(p_token, ''), 'sha256'), 'hex') FOR UPDATE;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF v_row.session_id IS NOT NULL THEN
    SELECT * INTO v_session FROM auth.sessions s WHERE s.id = v_row.session_id;
  END IF;
  IF v_row.revoked THEN
    IF v_row.session_id IS NOT NULL AND (v_session.id IS NULL OR v_session.revoked_at IS NOT NULL) THEN
      RETURN;
    END IF;
    IF v_row.session_id IS NOT NULL THEN
      UPDATE auth.sessions SET revoked_at = now() WHERE id = v_session.id AND revoked_at IS NULL;
      UPDATE auth.refresh_tokens SET revoked = true WHERE auth.refresh_tokens.session_id = v_session.id AND NOT revoked;
      RETURN;
    END IF;
    PERFORM auth.end_sessions(v_row.user_id, NULL);
    RETURN;
  END IF;
  IF v_row.session_id IS NULL THEN
    INSERT INTO auth.sessions (user_id, method, created_at) VALUES (v_row.user_id, 'refresh', v_row.created_at)
    RETURNING * INTO v_session;
  ELSIF v_session.id IS NULL OR v_session.revoked_at IS NOT NULL THEN
    RETURN;
  END IF;
  IF auth.account_blocked(v_row.user_id) THEN
    status := 'blocked';
    RETURN;
  END IF;
  IF auth.device_paused(v_session.id) THEN
    status := 'paused';
    RETURN;
  END IF;
  UPDATE auth.refresh_tokens SET revoked = true WHERE id = v_row.id;
  user_id := v_row.user_id;
  session_id := v_session.id;
  token := auth.issue_refresh_token(v_row.user_id, v_session.id);
  status := 'ok';
END $$;
