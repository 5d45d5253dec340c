-- A password change ends the account's other owner sessions, whoever held them with the old
-- password; the linked counters keep working (a counter holds no password: the owner ends one by
-- removing it), and the session that made the change stays signed in.
CREATE OR REPLACE FUNCTION auth.change_password(p_user uuid, p_session uuid, p_password text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE auth.users SET encrypted_password = crypt(p_password, gen_salt('bf', 10)), updated_at = now() WHERE id = p_user;
  UPDATE auth.sessions SET revoked_at = now()
   WHERE user_id = p_user AND revoked_at IS NULL AND id IS DISTINCT FROM p_session AND device_session_id IS NULL;
  -- Tokens from before sessions name none: they go with the owner's sessions.
  UPDATE auth.refresh_tokens t SET revoked = true
   WHERE t.user_id = p_user AND NOT t.revoked
     AND (t.session_id IS NULL OR EXISTS (SELECT 1 FROM auth.sessions s WHERE s.id = t.session_id AND s.revoked_at IS NOT NULL));
END $$;

-- Signing out ends the session that signs out, and no other: the owner's other PCs and the
-- linked counters stay signed in.
CREATE OR REPLACE FUNCTION auth.end_own_session(p_user uuid, p_session uuid) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF p_session IS NULL THEN
    PERFORM auth.end_sessions(p_user, NULL);
    RETURN;
  END IF;
  UPDATE auth.sessions SET revoked_at = now() WHERE id = p_session AND user_id = p_user AND revoked_at IS NULL;
  UPDATE auth.refresh_tokens SET revoked = true WHERE session_id = p_session AND NOT revoked;
END $$;
