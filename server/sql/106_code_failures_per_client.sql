-- Wrong codes count per account and client together (3 in 30 minutes hold that pair for 30
-- minutes, longer each time), so a stranger who knows an owner's address or number locks only
-- the stranger's own client out of code sign-in, by e-mail and by mobile number alike; the
-- owner's PC still signs in with a fresh code. Across clients an account has a ceiling (30 wrong
-- codes in 30 minutes) that holds its code sign-in on every client, so guesses spread over many
-- addresses stay bounded. A code itself still ends at its fifth wrong try, wherever they came from.

-- Whether failures under the key hold this client: its own count with the key, or the key's
-- ceiling across clients. p_scope names the counters ('code', 'pairing').
CREATE OR REPLACE FUNCTION auth.failures_held(p_scope text, p_key text, p_client text) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT auth.rate_held(p_scope || '_pair', p_key || '|' || coalesce(p_client, ''))
      OR auth.rate_held(p_scope || '_account', p_key)
$$;

-- Counts one failure under the key from the client; true when it now holds that client.
CREATE OR REPLACE FUNCTION auth.count_failure(p_scope text, p_key text, p_client text, p_per_client int, p_ceiling int,
                                              p_window interval) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM auth.rate_fail(p_scope || '_pair', p_key || '|' || coalesce(p_client, ''), p_per_client, p_window, p_window);
  PERFORM auth.rate_fail(p_scope || '_account', p_key, p_ceiling, p_window, p_window);
  RETURN auth.failures_held(p_scope, p_key, p_client);
END $$;

-- Checks a code for a request from p_client: 'ok' with the account, else 'invalid', 'expired',
-- 'too_many', 'locked' or 'blocked'. A wrong code counts against the code (the fifth wrong try
-- ends it) and against the account from that client. A blocked account gets nothing from a code.
-- The first verified code of an address makes or confirms its account with what that code's own
-- sign-up set (a plain code: no password); whatever an unconfirmed account held before goes, its
-- sessions with it.
DROP FUNCTION IF EXISTS auth.verify_otp(text, text);
CREATE OR REPLACE FUNCTION auth.verify_otp(p_email text, p_code text, p_client text DEFAULT '', OUT user_id uuid, OUT status text)
LANGUAGE plpgsql AS $$
DECLARE
  c_window constant interval := interval '30 minutes';
  v_email text := auth.normalize_email(p_email);
  v_user auth.users;
  v_otp auth.otp_codes;
BEGIN
  -- The account row under lock serialises its tries, so parallel requests slip no extra guesses
  -- past the counts.
  SELECT * INTO v_user FROM auth.users WHERE email = v_email FOR UPDATE;
  IF v_user.id IS NOT NULL THEN
    IF auth.account_blocked(v_user.id) THEN
      status := 'blocked';
      RETURN;
    END IF;
    IF auth.failures_held('code', v_email, p_client) THEN
      status := 'locked';
      RETURN;
    END IF;
  END IF;
  SELECT * INTO v_otp FROM auth.otp_codes
   WHERE email = v_email AND NOT used ORDER BY created_at DESC, id DESC LIMIT 1 FOR UPDATE;
  IF NOT FOUND THEN
    status := 'invalid';
    RETURN;
  END IF;
  IF v_otp.expires_at < now() THEN
    UPDATE auth.otp_codes SET used = true WHERE id = v_otp.id;
    status := 'expired';
    RETURN;
  END IF;
  IF v_otp.attempts >= 5 THEN
    UPDATE auth.otp_codes SET used = true WHERE id = v_otp.id;
    status := 'too_many';
    RETURN;
  END IF;
  IF crypt(coalesce(p_code, ''), v_otp.code_hash) <> v_otp.code_hash THEN
    UPDATE auth.otp_codes SET attempts = attempts + 1, used = (attempts + 1 >= 5) WHERE id = v_otp.id;
    -- The owner's code stays usable from the owner's own client: a held client is refused
    -- before any code is looked at.
    IF v_user.id IS NOT NULL
       AND auth.count_failure('code', v_email, p_client, 3, auth.setting_int('tv.code_failures_per_account', 30), c_window) THEN
      status := 'locked';
      RETURN;
    END IF;
    status := CASE WHEN v_otp.attempts + 1 >= 5 THEN 'too_many' ELSE 'invalid' END;
    RETURN;
  END IF;

  UPDATE auth.otp_codes SET used = true WHERE id = v_otp.id;
  PERFORM auth.rate_clear('code_pair', v_email || '|' || coalesce(p_client, ''));
  IF v_user.id IS NULL THEN
    -- Two codes verified at the same moment make one account.
    INSERT INTO auth.users (id, email, encrypted_password, raw_user_meta_data, email_confirmed_at)
    VALUES (coalesce(v_otp.new_user_id, gen_random_uuid()), v_email, v_otp.password_hash, coalesce(v_otp.meta, '{}'::jsonb), now())
    ON CONFLICT (email) DO NOTHING
    RETURNING id INTO user_id;
    IF user_id IS NULL THEN
      SELECT u.id INTO user_id FROM auth.users u WHERE u.email = v_email;
    END IF;
  ELSIF v_user.email_confirmed_at IS NULL THEN
    PERFORM auth.end_sessions(v_user.id, NULL);
    UPDATE auth.users
       SET encrypted_password = v_otp.password_hash, raw_user_meta_data = coalesce(v_otp.meta, '{}'::jsonb),
           email_confirmed_at = now(), updated_at = now()
     WHERE id = v_user.id;
    user_id := v_user.id;
  ELSE
    user_id := v_user.id;
  END IF;
  status := 'ok';
END $$;

-- 'blocked' (the operator's block, or code sign-in held for the asking client), 'free', or
-- 'unknown': told only to the account's own session or the device holding a ticket for it.
CREATE OR REPLACE FUNCTION public.account_block_status(p_email text, p_ticket text DEFAULT NULL)
RETURNS json
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, extensions, pg_temp AS $$
DECLARE
  v_user auth.users;
  v_proved boolean;
BEGIN
  IF NOT auth.rate_take('status_client', auth.request_client(),
                        auth.setting_int('tv.status_lookups_per_client', 20), interval '10 minutes') THEN
    RAISE EXCEPTION USING ERRCODE = 'PT429', MESSAGE = 'Too many look-ups: try again later';
  END IF;
  SELECT * INTO v_user FROM auth.users u WHERE u.email = auth.normalize_email(p_email);
  -- Signed out, auth.uid() is null: the comparison must not make the whole test null.
  v_proved := v_user.id IS NOT NULL AND (
    coalesce(v_user.id = auth.uid(), false)
    OR EXISTS (SELECT 1 FROM auth.block_tickets t
                WHERE t.user_id = v_user.id
                  AND t.ticket_hash = encode(digest(coalesce(p_ticket, ''), 'sha256'), 'hex')
                  AND t.created_at > now() - interval '30 days'));
  IF NOT v_proved THEN
    RETURN json_build_object('status', 'unknown');
  END IF;
  RETURN json_build_object('status', CASE
    WHEN auth.account_blocked(v_user.id) OR auth.failures_held('code', v_user.email, auth.request_client()) THEN 'blocked'
    ELSE 'free' END);
END $$;
REVOKE ALL ON FUNCTION public.account_block_status(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.account_block_status(text, text) TO anon, authenticated;

-- The counters above replace the lock the account row kept for every client.
ALTER TABLE auth.users DROP COLUMN IF EXISTS code_locked_until;
ALTER TABLE auth.users DROP COLUMN IF EXISTS failed_code_attempts;
