-- Sign-in codes by mobile number, the block after three wrong codes in a row, and the yes/no
-- answers a signed-out device may ask for. A file of its own, so servers that already run the
-- earlier schema receive it as one more step.

-- Wrong codes in a row per account: the third blocks the account's profile.
ALTER TABLE auth.users ADD COLUMN IF NOT EXISTS failed_code_attempts int NOT NULL DEFAULT 0;

-- Checks a code: 'ok' with the account, else 'invalid', 'expired', 'too_many' or 'blocked'. A
-- wrong code counts against the code (the fifth wrong try ends it) and against the account: the
-- third wrong code in a row blocks the account's profile, and a blocked account gets no session
-- from a code until the operator lifts the block.
CREATE OR REPLACE FUNCTION auth.verify_otp(p_email text, p_code text, OUT user_id uuid, OUT status text)
LANGUAGE plpgsql AS $$
DECLARE
  c_block_after constant int := 3;
  v_email text := auth.normalize_email(p_email);
  v_otp auth.otp_codes;
  v_user uuid;
  v_failed int;
BEGIN
  SELECT id INTO v_user FROM auth.users WHERE email = v_email;
  IF v_user IS NOT NULL AND EXISTS (SELECT 1 FROM public.profiles WHERE id = v_user AND is_blocked) THEN
    status := 'blocked';
    RETURN;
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
    UPDATE auth.users SET failed_code_attempts = failed_code_attempts + 1 WHERE id = v_user
    RETURNING failed_code_attempts INTO v_failed;
    IF v_failed >= c_block_after THEN
      UPDATE public.profiles SET is_blocked = true, blocked_at = now() WHERE id = v_user;
      IF FOUND THEN
        UPDATE auth.users SET failed_code_attempts = 0 WHERE id = v_user;
        UPDATE auth.otp_codes SET used = true WHERE id = v_otp.id;
        status := 'blocked';
        RETURN;
      END IF;
    END IF;
    status := CASE WHEN v_otp.attempts + 1 >= 5 THEN 'too_many' ELSE 'invalid' END;
    RETURN;
  END IF;
  UPDATE auth.otp_codes SET used = true WHERE id = v_otp.id;
  UPDATE auth.users SET email_confirmed_at = coalesce(email_confirmed_at, now()), failed_code_attempts = 0
  WHERE email = v_email
  RETURNING id INTO user_id;
  status := 'ok';
END $$;

-- Sign-in codes asked for by mobile number: for which number and by which client, so that both
-- can be limited. Only the server's own functions read it.
CREATE TABLE IF NOT EXISTS auth.mobile_code_requests (
  id bigserial PRIMARY KEY,
  number_key text NOT NULL,
  client text NOT NULL,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS mobile_code_requests_key ON auth.mobile_code_requests (number_key, created_at DESC);
CREATE INDEX IF NOT EXISTS mobile_code_requests_client ON auth.mobile_code_requests (client, created_at DESC);

-- The last 10 digits of a number, the part every stored form of it shares; NULL for fewer than
-- 7 digits, which identify nobody.
CREATE OR REPLACE FUNCTION auth.number_key(p_number text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN length(d) >= 7 THEN right(d, 10) END
  FROM (SELECT regexp_replace(coalesce(p_number, ''), '[^0-9]', '', 'g') AS d) AS digits
$$;

-- The account registered with this number: the first profile that carries it.
CREATE OR REPLACE FUNCTION auth.account_for_mobile(p_number text, OUT user_id uuid, OUT email text)
LANGUAGE sql STABLE AS $$
  SELECT u.id, u.email FROM public.profiles p JOIN auth.users u ON u.id = p.id
  WHERE auth.number_key(p.mobile_number) = auth.number_key(p_number)
  ORDER BY p.created_at NULLS LAST, p.id
  LIMIT 1
$$;

-- Sends the account registered with the number a sign-in code at its own e-mail address, which
-- the caller never learns. 'invalid', 'limited', 'unregistered' or 'sent'. Every request counts
-- against the number and the client, registered or not, so the answers cannot be harvested fast.
CREATE OR REPLACE FUNCTION auth.request_mobile_code(p_number text, p_client text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  c_per_number constant int := 5;
  -- A server may raise the per-client limit (its test harness does, all its clients being one).
  c_per_client constant int := coalesce(nullif(current_setting('tv.code_requests_per_client', true), '')::int, 20);
  v_key text := auth.number_key(p_number);
  v_email text;
BEGIN
  IF v_key IS NULL OR length(v_key) < 10 THEN
    RETURN 'invalid';
  END IF;
  IF (SELECT count(*) FROM auth.mobile_code_requests
       WHERE number_key = v_key AND created_at > now() - interval '10 minutes') >= c_per_number
     OR (SELECT count(*) FROM auth.mobile_code_requests
       WHERE client = coalesce(p_client, '') AND created_at > now() - interval '10 minutes') >= c_per_client THEN
    RETURN 'limited';
  END IF;
  INSERT INTO auth.mobile_code_requests (number_key, client) VALUES (v_key, coalesce(p_client, ''));
  SELECT a.email INTO v_email FROM auth.account_for_mobile(v_key) AS a;
  IF v_email IS NULL THEN
    RETURN 'unregistered';
  END IF;
  PERFORM auth.issue_otp(v_email, 'mobile_sign_in', false);
  RETURN 'sent';
END $$;

-- Before anyone is signed in, the sign-up only needs to know whether an address or a number is
-- taken: yes or no, never whose.
CREATE OR REPLACE FUNCTION public.registration_status(p_email text, p_mobile text)
RETURNS json
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT json_build_object(
    'email_taken', coalesce(trim(p_email), '') <> '' AND EXISTS (
      SELECT 1 FROM public.profiles WHERE lower(trim(email)) = lower(trim(p_email))),
    'mobile_taken', auth.number_key(p_mobile) IS NOT NULL AND EXISTS (
      SELECT 1 FROM public.profiles WHERE auth.number_key(mobile_number) = auth.number_key(p_mobile)))
$$;
REVOKE ALL ON FUNCTION public.registration_status(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.registration_status(text, text) TO anon, authenticated;

-- Whether the account of an address is blocked, for the blocked page of a signed-out device.
CREATE OR REPLACE FUNCTION public.account_blocked_status(p_email text)
RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT coalesce((SELECT p.is_blocked FROM public.profiles p
                    WHERE lower(trim(p.email)) = lower(trim(p_email)) LIMIT 1), false)
$$;
REVOKE ALL ON FUNCTION public.account_blocked_status(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.account_blocked_status(text) TO anon, authenticated;
