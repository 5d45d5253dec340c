-- Roles, the auth schema and the helpers every table's access rules use.
-- Requests run as "anon" (publishable key only) or "authenticated" (a signed-in session), with
-- the caller's JWT claims in the transaction setting request.jwt.claims.

CREATE EXTENSION IF NOT EXISTS pgcrypto;

DO $$ BEGIN CREATE ROLE anon NOLOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$;
DO $$ BEGIN CREATE ROLE authenticated NOLOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$;

-- Functions are callable only where a grant says so.
ALTER DEFAULT PRIVILEGES REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC;

CREATE SCHEMA IF NOT EXISTS auth;
GRANT USAGE ON SCHEMA public TO anon, authenticated;
GRANT USAGE ON SCHEMA auth TO anon, authenticated;

CREATE OR REPLACE FUNCTION auth.claims() RETURNS jsonb
LANGUAGE sql STABLE AS $$
  SELECT coalesce(nullif(current_setting('request.jwt.claims', true), ''), '{}')::jsonb
$$;

CREATE OR REPLACE FUNCTION auth.uid() RETURNS uuid
LANGUAGE sql STABLE AS $$
  SELECT nullif(auth.claims() ->> 'sub', '')::uuid
$$;

CREATE OR REPLACE FUNCTION auth.role() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT coalesce(auth.claims() ->> 'role', 'anon')
$$;

GRANT EXECUTE ON FUNCTION auth.claims(), auth.uid(), auth.role() TO anon, authenticated;

-- Accounts. Passwords and one-time codes are stored only as bcrypt hashes; refresh tokens as
-- SHA-256 digests.
CREATE TABLE IF NOT EXISTS auth.users (
  id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
  email text NOT NULL UNIQUE,
  encrypted_password text,
  raw_user_meta_data jsonb NOT NULL DEFAULT '{}'::jsonb,
  email_confirmed_at timestamptz,
  created_at timestamptz NOT NULL DEFAULT now(),
  updated_at timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE IF NOT EXISTS auth.refresh_tokens (
  id bigserial PRIMARY KEY,
  token_hash text NOT NULL UNIQUE,
  user_id uuid NOT NULL REFERENCES auth.users(id) ON DELETE CASCADE,
  revoked boolean NOT NULL DEFAULT false,
  created_at timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE IF NOT EXISTS auth.otp_codes (
  id bigserial PRIMARY KEY,
  email text NOT NULL,
  code_hash text NOT NULL,
  expires_at timestamptz NOT NULL,
  attempts int NOT NULL DEFAULT 0,
  used boolean NOT NULL DEFAULT false,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS otp_codes_email ON auth.otp_codes (email, created_at DESC);

-- No mail server is reachable from a shop's PC: codes are "delivered" here, for the local
-- operator (and the tests) to read.
CREATE TABLE IF NOT EXISTS auth.outbox (
  id bigserial PRIMARY KEY,
  email text NOT NULL,
  kind text NOT NULL,
  code text NOT NULL,
  created_at timestamptz NOT NULL DEFAULT now()
);

CREATE OR REPLACE FUNCTION auth.normalize_email(p_email text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT lower(trim(p_email)) $$;

-- Creates an account; raises unique_violation when the address is taken.
CREATE OR REPLACE FUNCTION auth.sign_up(p_email text, p_password text, p_meta jsonb)
RETURNS uuid LANGUAGE plpgsql AS $$
DECLARE v_id uuid;
BEGIN
  INSERT INTO auth.users (email, encrypted_password, raw_user_meta_data)
  VALUES (auth.normalize_email(p_email), crypt(p_password, gen_salt('bf')), coalesce(p_meta, '{}'::jsonb))
  RETURNING id INTO v_id;
  RETURN v_id;
END $$;

-- The account whose password matches, or NULL.
CREATE OR REPLACE FUNCTION auth.password_user(p_email text, p_password text)
RETURNS uuid LANGUAGE sql AS $$
  SELECT id FROM auth.users
  WHERE email = auth.normalize_email(p_email)
    AND encrypted_password IS NOT NULL
    AND encrypted_password = crypt(p_password, encrypted_password)
$$;

-- Issues a 6-digit code valid for 10 minutes; earlier unused codes of the address stop working.
-- Answers false when the address has no account and none may be created.
CREATE OR REPLACE FUNCTION auth.issue_otp(p_email text, p_kind text, p_create boolean)
RETURNS boolean LANGUAGE plpgsql AS $$
DECLARE
  v_email text := auth.normalize_email(p_email);
  v_code text;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM auth.users WHERE email = v_email) THEN
    IF NOT p_create THEN
      RETURN false;
    END IF;
    INSERT INTO auth.users (email) VALUES (v_email);
  END IF;
  v_code := lpad(((('x' || encode(gen_random_bytes(4), 'hex'))::bit(32)::bigint) % 1000000)::text, 6, '0');
  UPDATE auth.otp_codes SET used = true WHERE email = v_email AND NOT used;
  INSERT INTO auth.otp_codes (email, code_hash, expires_at)
  VALUES (v_email, crypt(v_code, gen_salt('bf')), now() + interval '10 minutes');
  INSERT INTO auth.outbox (email, kind, code) VALUES (v_email, p_kind, v_code);
  RETURN true;
END $$;

-- Checks a code: 'ok' with the account, else 'invalid', 'expired' or 'too_many'. A wrong code
-- counts against the code; the fifth wrong try ends it.
CREATE OR REPLACE FUNCTION auth.verify_otp(p_email text, p_code text, OUT user_id uuid, OUT status text)
LANGUAGE plpgsql AS $$
DECLARE
  v_email text := auth.normalize_email(p_email);
  v_otp auth.otp_codes;
BEGIN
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
    status := CASE WHEN v_otp.attempts + 1 >= 5 THEN 'too_many' ELSE 'invalid' END;
    RETURN;
  END IF;
  UPDATE auth.otp_codes SET used = true WHERE id = v_otp.id;
  UPDATE auth.users SET email_confirmed_at = coalesce(email_confirmed_at, now()) WHERE email = v_email
  RETURNING id INTO user_id;
  status := 'ok';
END $$;

CREATE OR REPLACE FUNCTION auth.issue_refresh_token(p_user uuid)
RETURNS text LANGUAGE plpgsql AS $$
DECLARE v_token text := encode(gen_random_bytes(32), 'hex');
BEGIN
  INSERT INTO auth.refresh_tokens (token_hash, user_id) VALUES (encode(digest(v_token, 'sha256'), 'hex'), p_user);
  RETURN v_token;
END $$;

-- Exchanges a refresh token for a new one. A token used twice means it leaked: every token of
-- the account is revoked and nothing is answered.
CREATE OR REPLACE FUNCTION auth.rotate_refresh_token(p_token text, OUT user_id uuid, OUT token text)
LANGUAGE plpgsql AS $$
DECLARE v_row auth.refresh_tokens;
BEGIN
  SELECT * INTO v_row FROM auth.refresh_tokens
  WHERE token_hash = encode(digest(coalesce(p_token, ''), 'sha256'), 'hex') FOR UPDATE;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF v_row.revoked THEN
    UPDATE auth.refresh_tokens SET revoked = true WHERE refresh_tokens.user_id = v_row.user_id;
    RETURN;
  END IF;
  UPDATE auth.refresh_tokens SET revoked = true WHERE id = v_row.id;
  user_id := v_row.user_id;
  token := auth.issue_refresh_token(v_row.user_id);
END $$;

CREATE OR REPLACE FUNCTION auth.revoke_user_tokens(p_user uuid)
RETURNS void LANGUAGE sql AS $$
  UPDATE auth.refresh_tokens SET revoked = true WHERE user_id = p_user AND NOT revoked
$$;

-- Row changes are announced to the server's listener, which forwards them to realtime
-- subscribers allowed to read the row. Large rows travel without their record; the server
-- reads those itself.
CREATE OR REPLACE FUNCTION public.tv_notify_change() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_new jsonb := CASE WHEN TG_OP = 'DELETE' THEN NULL ELSE to_jsonb(NEW) END;
  v_old jsonb := CASE WHEN TG_OP = 'INSERT' THEN NULL ELSE to_jsonb(OLD) END;
  v_any jsonb := coalesce(v_new, v_old);
  v_msg jsonb;
BEGIN
  v_msg := jsonb_build_object(
    'table', TG_TABLE_NAME,
    'type', TG_OP,
    'id', v_any ->> 'id',
    'business_id', v_any ->> 'business_id',
    'record', v_new,
    'old_record', v_old);
  IF octet_length(v_msg::text) > 7000 THEN
    v_msg := v_msg - 'record' - 'old_record' || jsonb_build_object('truncated', true);
  END IF;
  PERFORM pg_notify('tv_row_changes', v_msg::text);
  RETURN NULL;
END $$;

-- The one access rule of business rows: the businesses the caller's session owns. Policies ask
-- "business_id IN (SELECT public.tv_accessible_business_ids())", which PostgreSQL evaluates once
-- per statement rather than once per row. (A device credential bound to one business will add
-- its own claim here.)
CREATE OR REPLACE FUNCTION public.tv_accessible_business_ids() RETURNS SETOF text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, auth AS $$
BEGIN
  IF auth.uid() IS NULL THEN
    RETURN;
  END IF;
  RETURN QUERY SELECT b.id FROM public.businesses b WHERE b.owner_id = auth.uid()::text;
END $$;
GRANT EXECUTE ON FUNCTION public.tv_accessible_business_ids() TO authenticated;

CREATE OR REPLACE FUNCTION public.tv_has_business_access(p_business_id text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, auth AS $$
  SELECT p_business_id IS NOT NULL AND p_business_id IN (SELECT public.tv_accessible_business_ids())
$$;
GRANT EXECUTE ON FUNCTION public.tv_has_business_access(text) TO authenticated;

-- Stored objects: the bytes live in the server's data folder, what is known of them here.
CREATE SCHEMA IF NOT EXISTS storage;
CREATE TABLE IF NOT EXISTS storage.objects (
  bucket text NOT NULL,
  name text NOT NULL,
  content_type text,
  cache_control text,
  size bigint NOT NULL DEFAULT 0,
  owner uuid,
  created_at timestamptz NOT NULL DEFAULT now(),
  updated_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (bucket, name)
);
