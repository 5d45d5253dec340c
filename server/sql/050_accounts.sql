-- Accounts that strangers can neither take over nor lock for good: an address counts only once a
-- code sent to it is verified, sessions that sign-out and the operator's block end at once,
-- failed sign-ins and code requests counted on the server per account and per client, profile
-- columns that only the server writes, and one account per mobile number.

-- Limits per client default to the values here; a server may raise them with session settings
-- (its test harness does, all its clients being one loopback address).
CREATE OR REPLACE FUNCTION auth.setting_int(p_name text, p_default int) RETURNS int
LANGUAGE sql STABLE AS $$
  SELECT coalesce(nullif(current_setting(p_name, true), '')::int, p_default)
$$;

-- The address of the client of the current request, as the server set it.
CREATE OR REPLACE FUNCTION auth.request_client() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce(current_setting('request.client', true), '')
$$;

---------------------------------------------------------------------------------------------------
-- Counters of requests and failures: one row per scope and key (an account, a client address),
-- counting within a window that starts again when it has run out. Rows whose window and hold
-- have long ended are swept, so the table stays as large as a day's distinct callers.
CREATE TABLE IF NOT EXISTS auth.rate_counters (
  scope text NOT NULL,
  key text NOT NULL,
  hits int NOT NULL DEFAULT 0,
  window_started timestamptz NOT NULL DEFAULT now(),
  held_until timestamptz,
  holds int NOT NULL DEFAULT 0,
  PRIMARY KEY (scope, key)
);
CREATE INDEX IF NOT EXISTS rate_counters_window ON auth.rate_counters (window_started);

CREATE OR REPLACE FUNCTION auth.sweep_rate_counters() RETURNS void
LANGUAGE sql AS $$
  DELETE FROM auth.rate_counters
   WHERE window_started < now() - interval '1 day'
     AND (held_until IS NULL OR held_until < now() - interval '1 day')
$$;

-- Counts one request under the key; false (and not counted) when the window already holds
-- p_limit of them.
CREATE OR REPLACE FUNCTION auth.rate_take(p_scope text, p_key text, p_limit int, p_window interval)
RETURNS boolean LANGUAGE plpgsql AS $$
DECLARE v_row auth.rate_counters;
BEGIN
  IF random() < 0.01 THEN
    PERFORM auth.sweep_rate_counters();
  END IF;
  INSERT INTO auth.rate_counters (scope, key) VALUES (p_scope, p_key) ON CONFLICT DO NOTHING;
  SELECT * INTO v_row FROM auth.rate_counters WHERE scope = p_scope AND key = p_key FOR UPDATE;
  IF v_row.window_started < now() - p_window THEN
    v_row.hits := 0;
    v_row.window_started := now();
  END IF;
  IF v_row.hits >= p_limit THEN
    RETURN false;
  END IF;
  UPDATE auth.rate_counters SET hits = v_row.hits + 1, window_started = v_row.window_started
   WHERE scope = p_scope AND key = p_key;
  RETURN true;
END $$;

-- Whether failures under the key hold it now.
CREATE OR REPLACE FUNCTION auth.rate_held(p_scope text, p_key text) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT held_until > now() FROM auth.rate_counters WHERE scope = p_scope AND key = p_key), false)
$$;

-- Counts one failure. The p_limit-th within the window holds the key for p_hold, doubled for
-- every hold before it (up to a day); a key that has not been held for a day starts afresh.
CREATE OR REPLACE FUNCTION auth.rate_fail(p_scope text, p_key text, p_limit int, p_window interval, p_hold interval)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE v_row auth.rate_counters;
BEGIN
  IF random() < 0.01 THEN
    PERFORM auth.sweep_rate_counters();
  END IF;
  INSERT INTO auth.rate_counters (scope, key) VALUES (p_scope, p_key) ON CONFLICT DO NOTHING;
  SELECT * INTO v_row FROM auth.rate_counters WHERE scope = p_scope AND key = p_key FOR UPDATE;
  IF v_row.window_started < now() - p_window THEN
    v_row.hits := 0;
    v_row.window_started := now();
  END IF;
  IF v_row.held_until IS NOT NULL AND v_row.held_until < now() - interval '1 day' THEN
    v_row.holds := 0;
  END IF;
  v_row.hits := v_row.hits + 1;
  IF v_row.hits >= p_limit THEN
    v_row.held_until := now() + least(p_hold * power(2, least(v_row.holds, 16)), interval '1 day');
    v_row.holds := v_row.holds + 1;
    v_row.hits := 0;
    v_row.window_started := now();
  END IF;
  UPDATE auth.rate_counters
     SET hits = v_row.hits, window_started = v_row.window_started, held_until = v_row.held_until, holds = v_row.holds
   WHERE scope = p_scope AND key = p_key;
END $$;

CREATE OR REPLACE FUNCTION auth.rate_clear(p_scope text, p_key text) RETURNS void
LANGUAGE sql AS $$
  DELETE FROM auth.rate_counters WHERE scope = p_scope AND key = p_key
$$;

---------------------------------------------------------------------------------------------------
-- Sessions. Every access token names its session (claim session_id); each request checks the
-- session still stands, so signing out or a revocation ends its access tokens at once, not when
-- they expire. A session's refresh tokens rotate; the session stays.
CREATE TABLE IF NOT EXISTS auth.sessions (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  user_id uuid NOT NULL REFERENCES auth.users(id) ON DELETE CASCADE,
  -- How it began: 'password', 'otp', or 'refresh' for one continued from a token older than
  -- sessions.
  method text NOT NULL,
  created_at timestamptz NOT NULL DEFAULT now(),
  revoked_at timestamptz
);
CREATE INDEX IF NOT EXISTS sessions_user ON auth.sessions (user_id);

ALTER TABLE auth.refresh_tokens ADD COLUMN IF NOT EXISTS session_id uuid REFERENCES auth.sessions(id) ON DELETE CASCADE;
CREATE INDEX IF NOT EXISTS refresh_tokens_user ON auth.refresh_tokens (user_id);

-- A token without a session could never be ended by signing out.
DROP FUNCTION IF EXISTS auth.issue_refresh_token(uuid);
CREATE OR REPLACE FUNCTION auth.issue_refresh_token(p_user uuid, p_session uuid)
RETURNS text LANGUAGE plpgsql AS $$
DECLARE v_token text := encode(gen_random_bytes(32), 'hex');
BEGIN
  INSERT INTO auth.refresh_tokens (token_hash, user_id, session_id)
  VALUES (encode(digest(v_token, 'sha256'), 'hex'), p_user, p_session);
  RETURN v_token;
END $$;

CREATE OR REPLACE FUNCTION auth.start_session(p_user uuid, p_method text, OUT session_id uuid, OUT token text)
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO auth.sessions (user_id, method) VALUES (p_user, p_method) RETURNING id INTO session_id;
  token := auth.issue_refresh_token(p_user, session_id);
END $$;

-- Ends the account's sessions but p_keep (NULL: all) and revokes their refresh tokens.
CREATE OR REPLACE FUNCTION auth.end_sessions(p_user uuid, p_keep uuid) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE auth.sessions SET revoked_at = now()
   WHERE user_id = p_user AND revoked_at IS NULL AND (p_keep IS NULL OR id <> p_keep);
  -- Tokens from before sessions have none: they go with every session.
  UPDATE auth.refresh_tokens SET revoked = true
   WHERE user_id = p_user AND NOT revoked AND (p_keep IS NULL OR session_id IS DISTINCT FROM p_keep);
END $$;

CREATE OR REPLACE FUNCTION auth.revoke_user_tokens(p_user uuid)
RETURNS void LANGUAGE sql AS $$
  SELECT auth.end_sessions(p_user, NULL)
$$;

-- A block set on the account's profile (by the operator, or by the account itself).
CREATE OR REPLACE FUNCTION auth.account_blocked(p_user uuid) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT is_blocked FROM public.profiles WHERE id = p_user), false)
$$;

-- 'live', 'revoked' (signed out, revoked, or not this account's) or 'blocked'.
CREATE OR REPLACE FUNCTION auth.session_status(p_session uuid, p_user uuid) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE
    WHEN s.id IS NULL OR s.revoked_at IS NOT NULL OR s.user_id <> p_user THEN 'revoked'
    WHEN auth.account_blocked(p_user) THEN 'blocked'
    ELSE 'live'
  END
  FROM (SELECT 1) AS one LEFT JOIN auth.sessions s ON s.id = p_session
$$;

-- Whether a session began with one of the methods in the last few minutes: the fresh proof a
-- password change or a new mobile number asks for.
CREATE OR REPLACE FUNCTION auth.session_proved(p_session uuid, p_user uuid, p_methods text[]) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT EXISTS (
    SELECT 1 FROM auth.sessions s
     WHERE s.id = p_session
       AND s.user_id = p_user
       AND s.revoked_at IS NULL
       AND s.method = ANY (p_methods)
       AND s.created_at > now() - interval '10 minutes')
$$;

-- The same for the session of the current request.
CREATE OR REPLACE FUNCTION auth.session_proved(p_methods text[]) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = auth, pg_temp AS $$
  SELECT auth.session_proved(nullif(auth.claims() ->> 'session_id', '')::uuid, auth.uid(), p_methods)
$$;
REVOKE ALL ON FUNCTION auth.session_proved(text[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION auth.session_proved(text[]) TO authenticated;

-- Exchanges a refresh token for a new one of the same session: 'ok', 'invalid' or 'blocked'.
-- A token used twice means it leaked: every session of the account ends. A token from before
-- sessions continues in a session of its own.
DROP FUNCTION IF EXISTS auth.rotate_refresh_token(text);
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
  IF v_row.revoked THEN
    PERFORM auth.end_sessions(v_row.user_id, NULL);
    RETURN;
  END IF;
  IF v_row.session_id IS NULL THEN
    INSERT INTO auth.sessions (user_id, method, created_at) VALUES (v_row.user_id, 'refresh', v_row.created_at)
    RETURNING * INTO v_session;
  ELSE
    SELECT * INTO v_session FROM auth.sessions s WHERE s.id = v_row.session_id;
    IF v_session.revoked_at IS NOT NULL THEN
      RETURN;
    END IF;
  END IF;
  IF auth.account_blocked(v_row.user_id) THEN
    status := 'blocked';
    RETURN;
  END IF;
  UPDATE auth.refresh_tokens SET revoked = true WHERE id = v_row.id;
  user_id := v_row.user_id;
  session_id := v_session.id;
  token := auth.issue_refresh_token(v_row.user_id, v_session.id);
  status := 'ok';
END $$;

---------------------------------------------------------------------------------------------------
-- Codes and the sign-ups they confirm. A code carries what its sign-up asked for (the password
-- hash and the metadata, none for a plain code request) and the id an account made by it gets;
-- nothing of it reaches an account until the code is verified. No account row exists for an
-- address before then.
ALTER TABLE auth.otp_codes ADD COLUMN IF NOT EXISTS password_hash text;
ALTER TABLE auth.otp_codes ADD COLUMN IF NOT EXISTS meta jsonb;
ALTER TABLE auth.otp_codes ADD COLUMN IF NOT EXISTS new_user_id uuid;

-- Three wrong codes in a row lock code sign-in for a while; the account itself stays usable.
ALTER TABLE auth.users ADD COLUMN IF NOT EXISTS code_locked_until timestamptz;

-- Mails a fresh code; earlier unused codes of the address stop working, and with them any
-- sign-up they carried. Answers the id of the address's account (the one it will get).
CREATE OR REPLACE FUNCTION auth.issue_code(p_email text, p_kind text, p_password_hash text, p_meta jsonb)
RETURNS uuid LANGUAGE plpgsql AS $$
DECLARE
  v_email text := auth.normalize_email(p_email);
  v_id uuid;
  v_code text;
BEGIN
  SELECT id INTO v_id FROM auth.users WHERE email = v_email;
  v_id := coalesce(v_id, gen_random_uuid());
  v_code := lpad(((('x' || encode(gen_random_bytes(4), 'hex'))::bit(32)::bigint) % 1000000)::text, 6, '0');
  UPDATE auth.otp_codes SET used = true WHERE email = v_email AND NOT used;
  INSERT INTO auth.otp_codes (email, code_hash, expires_at, password_hash, meta, new_user_id)
  VALUES (v_email, crypt(v_code, gen_salt('bf')), now() + interval '10 minutes', p_password_hash, p_meta, v_id);
  INSERT INTO auth.outbox (email, kind, code) VALUES (v_email, p_kind, v_code);
  RETURN v_id;
END $$;

-- A code for an address; false when it has no account and none may be made.
CREATE OR REPLACE FUNCTION auth.issue_otp(p_email text, p_kind text, p_create boolean)
RETURNS boolean LANGUAGE plpgsql AS $$
BEGIN
  IF NOT p_create AND NOT EXISTS (SELECT 1 FROM auth.users WHERE email = auth.normalize_email(p_email)) THEN
    RETURN false;
  END IF;
  PERFORM auth.issue_code(p_email, p_kind, NULL, NULL);
  RETURN true;
END $$;

-- Codes mailed to addresses, limited per address (5 in 10 minutes) and per client. Every
-- request counts against its client, answered or not.
CREATE OR REPLACE FUNCTION auth.email_code_allowed(p_email text, p_client text) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
  IF NOT auth.rate_take('email_code_client', coalesce(p_client, ''),
                        auth.setting_int('tv.email_codes_per_client', 20), interval '10 minutes') THEN
    RETURN false;
  END IF;
  RETURN (SELECT count(*) FROM auth.outbox
           WHERE email = auth.normalize_email(p_email) AND created_at > now() - interval '10 minutes') < 5;
END $$;

-- A sign-in code by e-mail: 'sent', 'limited' or 'no_account'.
CREATE OR REPLACE FUNCTION auth.request_email_code(p_email text, p_client text, p_create boolean) RETURNS text
LANGUAGE plpgsql AS $$
BEGIN
  IF NOT auth.email_code_allowed(p_email, p_client) THEN
    RETURN 'limited';
  END IF;
  RETURN CASE WHEN auth.issue_otp(p_email, 'otp', p_create) THEN 'sent' ELSE 'no_account' END;
END $$;

-- A sign-up: 'sent' (its code is on the way; user_id is the account it confirms), 'limited', or
-- 'taken' when the address belongs to a confirmed account. A sign-up of an unconfirmed address
-- replaces any earlier one, password and all.
DROP FUNCTION IF EXISTS auth.sign_up(text, text, jsonb);
CREATE OR REPLACE FUNCTION auth.request_sign_up(p_email text, p_password text, p_meta jsonb, p_client text,
                                                OUT user_id uuid, OUT status text)
LANGUAGE plpgsql AS $$
BEGIN
  IF NOT auth.email_code_allowed(p_email, p_client) THEN
    status := 'limited';
    RETURN;
  END IF;
  IF EXISTS (SELECT 1 FROM auth.users WHERE email = auth.normalize_email(p_email) AND email_confirmed_at IS NOT NULL) THEN
    status := 'taken';
    RETURN;
  END IF;
  user_id := auth.issue_code(p_email, 'signup', crypt(p_password, gen_salt('bf', 10)), coalesce(p_meta, '{}'::jsonb));
  status := 'sent';
END $$;

-- Checks a code: 'ok' with the account, else 'invalid', 'expired', 'too_many', 'locked' or
-- 'blocked'. A wrong code counts against the code (the fifth wrong try ends it) and against the
-- account: the third wrong code in a row locks code sign-in for 30 minutes. A blocked account
-- gets nothing from a code. The first verified code of an address makes or confirms its account
-- with what that code's own sign-up set (a plain code: no password); whatever an unconfirmed
-- account held before goes, its sessions with it.
CREATE OR REPLACE FUNCTION auth.verify_otp(p_email text, p_code text, OUT user_id uuid, OUT status text)
LANGUAGE plpgsql AS $$
DECLARE
  c_lock_after constant int := 3;
  c_lock_for constant interval := interval '30 minutes';
  v_email text := auth.normalize_email(p_email);
  v_user auth.users;
  v_otp auth.otp_codes;
  v_failed int;
BEGIN
  SELECT * INTO v_user FROM auth.users WHERE email = v_email FOR UPDATE;
  IF v_user.id IS NOT NULL THEN
    IF auth.account_blocked(v_user.id) THEN
      status := 'blocked';
      RETURN;
    END IF;
    IF v_user.code_locked_until > now() THEN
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
    IF v_user.id IS NOT NULL THEN
      UPDATE auth.users SET failed_code_attempts = failed_code_attempts + 1 WHERE id = v_user.id
      RETURNING failed_code_attempts INTO v_failed;
      IF v_failed >= c_lock_after THEN
        UPDATE auth.users SET failed_code_attempts = 0, code_locked_until = now() + c_lock_for WHERE id = v_user.id;
        UPDATE auth.otp_codes SET used = true WHERE email = v_email AND NOT used;
        status := 'locked';
        RETURN;
      END IF;
    END IF;
    status := CASE WHEN v_otp.attempts + 1 >= 5 THEN 'too_many' ELSE 'invalid' END;
    RETURN;
  END IF;

  UPDATE auth.otp_codes SET used = true WHERE id = v_otp.id;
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
           email_confirmed_at = now(), failed_code_attempts = 0, code_locked_until = NULL, updated_at = now()
     WHERE id = v_user.id;
    user_id := v_user.id;
  ELSE
    UPDATE auth.users SET failed_code_attempts = 0, code_locked_until = NULL WHERE id = v_user.id;
    user_id := v_user.id;
  END IF;
  status := 'ok';
END $$;

---------------------------------------------------------------------------------------------------
-- Passwords: bcrypt of cost 10; a hash of a lower cost is replaced at the next good sign-in.
-- Failed tries count per address (10 in 10 minutes) and per client; past the limit both wait,
-- longer each time, whatever password comes next.
DROP FUNCTION IF EXISTS auth.password_user(text, text);
CREATE OR REPLACE FUNCTION auth.password_sign_in(p_email text, p_password text, p_client text, OUT user_id uuid, OUT status text)
LANGUAGE plpgsql AS $$
DECLARE
  c_window constant interval := interval '10 minutes';
  v_email text := auth.normalize_email(p_email);
  v_client text := coalesce(p_client, '');
  v_user auth.users;
BEGIN
  IF auth.rate_held('password_account', v_email) OR auth.rate_held('password_client', v_client) THEN
    status := 'limited';
    RETURN;
  END IF;
  SELECT * INTO v_user FROM auth.users
   WHERE email = v_email AND email_confirmed_at IS NOT NULL AND encrypted_password IS NOT NULL;
  IF v_user.id IS NULL OR crypt(coalesce(p_password, ''), v_user.encrypted_password) <> v_user.encrypted_password THEN
    PERFORM auth.rate_fail('password_account', v_email, 10, c_window, c_window);
    PERFORM auth.rate_fail('password_client', v_client, auth.setting_int('tv.password_failures_per_client', 20), c_window, c_window);
    status := 'invalid';
    RETURN;
  END IF;
  PERFORM auth.rate_clear('password_account', v_email);
  IF v_user.encrypted_password !~ '^\$2[abxy]?\$(1[0-9]|[2-9][0-9])\$' THEN
    UPDATE auth.users SET encrypted_password = crypt(p_password, gen_salt('bf', 10)) WHERE id = v_user.id;
  END IF;
  user_id := v_user.id;
  status := CASE WHEN auth.account_blocked(v_user.id) THEN 'blocked' ELSE 'ok' END;
END $$;

-- A new password; every other session of the account ends.
CREATE OR REPLACE FUNCTION auth.change_password(p_user uuid, p_session uuid, p_password text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE auth.users SET encrypted_password = crypt(p_password, gen_salt('bf', 10)), updated_at = now() WHERE id = p_user;
  PERFORM auth.end_sessions(p_user, p_session);
END $$;

---------------------------------------------------------------------------------------------------
-- Profiles: one account per mobile number, and columns only the server writes.

-- Profiles that share a number keep it only on the account registered first (by the server's
-- own sign-up time, which no client writes); the others lose it before it becomes unique.
UPDATE public.profiles p SET mobile_number = NULL
 WHERE auth.number_key(p.mobile_number) IS NOT NULL
   AND EXISTS (
     SELECT 1 FROM public.profiles q
       LEFT JOIN auth.users uq ON uq.id = q.id
       LEFT JOIN auth.users up ON up.id = p.id
      WHERE q.id <> p.id
        AND auth.number_key(q.mobile_number) = auth.number_key(p.mobile_number)
        AND (coalesce(uq.created_at, 'infinity'::timestamptz), q.id) < (coalesce(up.created_at, 'infinity'::timestamptz), p.id));
CREATE UNIQUE INDEX IF NOT EXISTS profiles_mobile_number_key ON public.profiles (auth.number_key(mobile_number))
  WHERE auth.number_key(mobile_number) IS NOT NULL;

-- The requests' own roles evaluate the number's key (the unique index, the guard below).
GRANT EXECUTE ON FUNCTION auth.number_key(text) TO anon, authenticated;

-- What a client's request may write of a profile: never its id, created_at, referral_code or
-- blocked_at; is_blocked only from false to true (an account may block itself, only the
-- operator lifts a block); the mobile number only right after a sign-in. The server's own
-- procedures and the operator are not held to it.
CREATE OR REPLACE FUNCTION public.tv_profiles_guard() RETURNS trigger
LANGUAGE plpgsql SECURITY INVOKER SET search_path = public, pg_temp AS $$
DECLARE
  v_number_changed boolean;
BEGIN
  IF current_user NOT IN ('anon', 'authenticated') THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'INSERT' THEN
    NEW.created_at := now();
    NEW.referral_code := NULL;
    NEW.blocked_at := CASE WHEN NEW.is_blocked THEN now() END;
    v_number_changed := auth.number_key(NEW.mobile_number) IS NOT NULL;
  ELSE
    NEW.id := OLD.id;
    NEW.created_at := OLD.created_at;
    NEW.referral_code := OLD.referral_code;
    NEW.is_blocked := coalesce(OLD.is_blocked, false) OR coalesce(NEW.is_blocked, false);
    NEW.blocked_at := CASE WHEN NEW.is_blocked AND NOT coalesce(OLD.is_blocked, false) THEN now() ELSE OLD.blocked_at END;
    v_number_changed := auth.number_key(NEW.mobile_number) IS DISTINCT FROM auth.number_key(OLD.mobile_number);
  END IF;
  IF v_number_changed AND NOT auth.session_proved(ARRAY['otp', 'password']) THEN
    RAISE EXCEPTION USING ERRCODE = '42501',
      MESSAGE = 'A mobile number is set only right after signing in: sign in again and repeat the change';
  END IF;
  RETURN NEW;
END $$;
REVOKE ALL ON FUNCTION public.tv_profiles_guard() FROM PUBLIC;

CREATE OR REPLACE TRIGGER profiles_guard BEFORE INSERT OR UPDATE ON public.profiles
  FOR EACH ROW EXECUTE FUNCTION public.tv_profiles_guard();

-- The account of a number: at most one profile carries it.
CREATE OR REPLACE FUNCTION auth.account_for_mobile(p_number text, OUT user_id uuid, OUT email text)
LANGUAGE sql STABLE AS $$
  SELECT u.id, u.email FROM public.profiles p JOIN auth.users u ON u.id = p.id
  WHERE auth.number_key(p.mobile_number) = auth.number_key(p_number)
  LIMIT 1
$$;

---------------------------------------------------------------------------------------------------
-- The yes/no answers of a signed-out device read the accounts themselves, never the address a
-- profile claims; the look-ups are limited per client.
CREATE OR REPLACE FUNCTION public.registration_status(p_email text, p_mobile text)
RETURNS json
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF NOT auth.rate_take('status_client', auth.request_client(),
                        auth.setting_int('tv.status_lookups_per_client', 20), interval '10 minutes') THEN
    RAISE EXCEPTION USING ERRCODE = 'PT429', MESSAGE = 'Too many look-ups: try again later';
  END IF;
  RETURN json_build_object(
    'email_taken', coalesce(trim(p_email), '') <> '' AND EXISTS (
      SELECT 1 FROM auth.users WHERE email = auth.normalize_email(p_email) AND email_confirmed_at IS NOT NULL),
    'mobile_taken', auth.number_key(p_mobile) IS NOT NULL AND EXISTS (
      SELECT 1 FROM public.profiles WHERE auth.number_key(mobile_number) = auth.number_key(p_mobile)));
END $$;

-- Whether the account of an address is blocked, or its code sign-in locked, for the blocked page
-- of a signed-out device.
CREATE OR REPLACE FUNCTION public.account_blocked_status(p_email text)
RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT coalesce((SELECT auth.account_blocked(u.id) OR coalesce(u.code_locked_until > now(), false)
                     FROM auth.users u WHERE u.email = auth.normalize_email(p_email)), false)
$$;
