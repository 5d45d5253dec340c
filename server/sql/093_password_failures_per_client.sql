-- Failed passwords count per address and client together (10 in 10 minutes hold that pair), so a
-- stranger's guesses from one client never refuse the owner on another. Across clients an address
-- has a far higher ceiling: past it, only the clients that failed on it wait; a client without a
-- failure there still signs in with the right password. Each client also keeps its own limit
-- across addresses.
CREATE OR REPLACE FUNCTION auth.password_sign_in(p_email text, p_password text, p_client text, OUT user_id uuid, OUT status text)
LANGUAGE plpgsql AS $$
DECLARE
  c_window constant interval := interval '10 minutes';
  v_email text := auth.normalize_email(p_email);
  v_client text := coalesce(p_client, '');
  v_pair text := auth.normalize_email(p_email) || '|' || coalesce(p_client, '');
  v_failed_here boolean;
  v_user auth.users;
BEGIN
  v_failed_here := EXISTS (SELECT 1 FROM auth.rate_counters c
                            WHERE c.scope = 'password_pair' AND c.key = v_pair AND (c.hits > 0 OR c.held_until > now()));
  IF auth.rate_held('password_pair', v_pair) OR auth.rate_held('password_client', v_client)
     OR (auth.rate_held('password_account', v_email) AND v_failed_here) THEN
    status := 'limited';
    RETURN;
  END IF;
  SELECT * INTO v_user FROM auth.users
   WHERE email = v_email AND email_confirmed_at IS NOT NULL AND encrypted_password IS NOT NULL;
  IF v_user.id IS NULL OR crypt(coalesce(p_password, ''), v_user.encrypted_password) <> v_user.encrypted_password THEN
    PERFORM auth.rate_fail('password_pair', v_pair, 10, c_window, c_window);
    PERFORM auth.rate_fail('password_account', v_email, auth.setting_int('tv.password_failures_per_address', 100), c_window, c_window);
    PERFORM auth.rate_fail('password_client', v_client, auth.setting_int('tv.password_failures_per_client', 20), c_window, c_window);
    status := 'invalid';
    RETURN;
  END IF;
  PERFORM auth.rate_clear('password_pair', v_pair);
  IF v_user.encrypted_password !~ '^\$2[abxy]?\$(1[0-9]|[2-9][0-9])\$' THEN
    UPDATE auth.users SET encrypted_password = crypt(p_password, gen_salt('bf', 10)) WHERE id = v_user.id;
  END IF;
  user_id := v_user.id;
  status := CASE WHEN auth.account_blocked(v_user.id) THEN 'blocked' ELSE 'ok' END;
END $$;
