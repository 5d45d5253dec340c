-- The operator role: the accounts that run the service's console. The server's administrator
-- grants it (talvoro-backend --grant-operator); no client request can write or even read who holds
-- it. The console's writes and its reads of every merchant go through the rules below, so a shop
-- account is refused by the database whatever its client believes. Selective push rows, which
-- name merchants by user id and phone number, reach only operators and the merchants they name.

---------------------------------------------------------------------------------------------------
-- Who holds the role. No grant to any API role: the policies ask through tv_is_operator().
CREATE TABLE IF NOT EXISTS public.operator_accounts (
  user_id    uuid PRIMARY KEY REFERENCES auth.users (id) ON DELETE CASCADE,
  granted_at timestamptz NOT NULL DEFAULT now()
);
REVOKE ALL ON public.operator_accounts FROM PUBLIC, anon, authenticated;
ALTER TABLE public.operator_accounts ENABLE ROW LEVEL SECURITY;

-- Whether the given account holds the role; for the server's own work (realtime), no API role.
CREATE OR REPLACE FUNCTION public.tv_account_is_operator(p_user uuid) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT p_user IS NOT NULL AND EXISTS (SELECT 1 FROM public.operator_accounts o WHERE o.user_id = p_user)
$$;
REVOKE ALL ON FUNCTION public.tv_account_is_operator(uuid) FROM PUBLIC;

-- Whether the current request comes from an operator's own session. A linked device acts with a
-- credential of its owner's account but only for its shop, so it never carries the role.
CREATE OR REPLACE FUNCTION public.tv_is_operator() RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT public.tv_device_session_id() IS NULL AND public.tv_account_is_operator(auth.uid())
$$;
REVOKE ALL ON FUNCTION public.tv_is_operator() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_is_operator() TO authenticated;

---------------------------------------------------------------------------------------------------
-- Columns the console and the push sender read and write. Stored columns stay as they are.
ALTER TABLE public.admin_notifications ADD COLUMN IF NOT EXISTS target_users jsonb;
ALTER TABLE public.admin_notifications ADD COLUMN IF NOT EXISTS recipient_count integer;
ALTER TABLE public.admin_notifications ADD COLUMN IF NOT EXISTS fcm_message_id text;
ALTER TABLE public.user_device_tokens ADD COLUMN IF NOT EXISTS is_active boolean NOT NULL DEFAULT true;
-- The referrer under the name the console filters by: always the stored referrer_id, never a
-- second value that could disagree with it.
ALTER TABLE public.referrals ADD COLUMN IF NOT EXISTS referrer_user_id text GENERATED ALWAYS AS (referrer_id) STORED;
CREATE INDEX IF NOT EXISTS referrals_referrer_user_id_idx ON public.referrals (referrer_user_id);
-- The referred person's name as it was when the referral was made; filled in by the server.
ALTER TABLE public.referrals ADD COLUMN IF NOT EXISTS referred_user_name text;
UPDATE public.referrals r SET referred_user_name = p.full_name
  FROM public.profiles p
 WHERE r.referred_user_name IS NULL AND p.id::text = r.referred_id AND nullif(btrim(p.full_name), '') IS NOT NULL;

CREATE OR REPLACE FUNCTION public.tv_referral_name() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF nullif(btrim(NEW.referred_user_name), '') IS NULL THEN
    NEW.referred_user_name := (SELECT nullif(btrim(p.full_name), '') FROM public.profiles p WHERE p.id::text = NEW.referred_id);
  END IF;
  RETURN NEW;
END $$;
REVOKE ALL ON FUNCTION public.tv_referral_name() FROM PUBLIC;
CREATE OR REPLACE TRIGGER referrals_name BEFORE INSERT ON public.referrals
  FOR EACH ROW EXECUTE FUNCTION public.tv_referral_name();

---------------------------------------------------------------------------------------------------
-- Who a push row is for. A 'selective' row names its recipients in target_users and in the lists
-- of extra_data; every other row (the configuration row, a send to everyone, older rows) is for
-- everyone. A list that is not a JSON array names nobody rather than failing the query.
CREATE OR REPLACE FUNCTION public.tv_notification_selective(p_target_type text, p_target text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(p_target_type = 'selective', p_target = 'selective', false)
$$;
GRANT EXECUTE ON FUNCTION public.tv_notification_selective(text, text) TO authenticated;

CREATE OR REPLACE FUNCTION public.tv_notification_targets(p_target_users jsonb, p_extra jsonb) RETURNS text[]
LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(array_agg(btrim(e)), '{}')
    FROM unnest(ARRAY[p_target_users, p_extra -> 'all_target_identifiers', p_extra -> 'target_user_ids',
                      p_extra -> 'target_phones', p_extra -> 'target_business_ids']) AS l(list)
   CROSS JOIN LATERAL jsonb_array_elements_text(CASE WHEN jsonb_typeof(l.list) = 'array' THEN l.list ELSE '[]'::jsonb END) AS e
$$;
GRANT EXECUTE ON FUNCTION public.tv_notification_targets(jsonb, jsonb) TO authenticated;

-- The texts that stand for an account in those lists: its id, its profile's mobile number as
-- digits, its last ten digits alone and after "0", "92" and "+92", and the ids of its businesses.
-- Reads any account's profile: for the server's own work (realtime) and the function below only.
CREATE OR REPLACE FUNCTION public.tv_recipient_keys(p_user uuid) RETURNS text[]
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  WITH phone AS (
    SELECT regexp_replace(coalesce((SELECT p.mobile_number FROM public.profiles p WHERE p.id = p_user), ''), '[^0-9]', '', 'g') AS digits
  )
  SELECT CASE WHEN p_user IS NULL THEN '{}'::text[] ELSE
    ARRAY[p_user::text]
    || (SELECT CASE
                 WHEN length(digits) >= 10 THEN
                   ARRAY[digits, right(digits, 10), '0' || right(digits, 10), '92' || right(digits, 10), '+92' || right(digits, 10)]
                 WHEN digits <> '' THEN ARRAY[digits]
                 ELSE '{}'::text[]
               END FROM phone)
    || ARRAY(SELECT b.id FROM public.businesses b WHERE b.owner_id = p_user::text)
  END
$$;
REVOKE ALL ON FUNCTION public.tv_recipient_keys(uuid) FROM PUBLIC;

-- The same for the caller of the current request.
CREATE OR REPLACE FUNCTION public.tv_own_recipient_keys() RETURNS text[]
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT public.tv_recipient_keys(auth.uid())
$$;
REVOKE ALL ON FUNCTION public.tv_own_recipient_keys() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_own_recipient_keys() TO authenticated;

---------------------------------------------------------------------------------------------------
-- The console's reads and writes, for operator sessions only.
DROP POLICY IF EXISTS admin_notifications_read ON public.admin_notifications;
CREATE POLICY admin_notifications_read ON public.admin_notifications FOR SELECT TO authenticated
  USING (NOT public.tv_notification_selective(target_type, target)
         OR (SELECT public.tv_is_operator())
         OR public.tv_notification_targets(target_users, extra_data) && (SELECT public.tv_own_recipient_keys()));

-- The configuration row and the rows of a selective send; nothing else, and no delete.
GRANT INSERT, UPDATE ON public.admin_notifications TO authenticated;
DROP POLICY IF EXISTS admin_notifications_operator_insert ON public.admin_notifications;
CREATE POLICY admin_notifications_operator_insert ON public.admin_notifications FOR INSERT TO authenticated
  WITH CHECK ((SELECT public.tv_is_operator()) AND target_type IN ('system_config', 'selective'));
DROP POLICY IF EXISTS admin_notifications_operator_update ON public.admin_notifications;
CREATE POLICY admin_notifications_operator_update ON public.admin_notifications FOR UPDATE TO authenticated
  USING ((SELECT public.tv_is_operator()) AND target_type IN ('system_config', 'selective'))
  WITH CHECK ((SELECT public.tv_is_operator()) AND target_type IN ('system_config', 'selective'));

GRANT INSERT, UPDATE ON public.admin_config TO authenticated;
DROP POLICY IF EXISTS admin_config_operator_insert ON public.admin_config;
CREATE POLICY admin_config_operator_insert ON public.admin_config FOR INSERT TO authenticated
  WITH CHECK ((SELECT public.tv_is_operator()));
DROP POLICY IF EXISTS admin_config_operator_update ON public.admin_config;
CREATE POLICY admin_config_operator_update ON public.admin_config FOR UPDATE TO authenticated
  USING ((SELECT public.tv_is_operator())) WITH CHECK ((SELECT public.tv_is_operator()));

-- The merchant list, the referral totals and a selective send's device tokens.
DROP POLICY IF EXISTS profiles_operator_read ON public.profiles;
CREATE POLICY profiles_operator_read ON public.profiles FOR SELECT TO authenticated
  USING ((SELECT public.tv_is_operator()));
DROP POLICY IF EXISTS referrals_operator_read ON public.referrals;
CREATE POLICY referrals_operator_read ON public.referrals FOR SELECT TO authenticated
  USING ((SELECT public.tv_is_operator()));
DROP POLICY IF EXISTS user_device_tokens_operator_read ON public.user_device_tokens;
CREATE POLICY user_device_tokens_operator_read ON public.user_device_tokens FOR SELECT TO authenticated
  USING ((SELECT public.tv_is_operator()));

-- Blocking a merchant: an operator updates any profile; the guard below lets only the block change.
DROP POLICY IF EXISTS profiles_operator_block ON public.profiles;
CREATE POLICY profiles_operator_block ON public.profiles FOR UPDATE TO authenticated
  USING ((SELECT public.tv_is_operator())) WITH CHECK ((SELECT public.tv_is_operator()));

-- What a client's request may write of a profile. Of its own: never its id, created_at,
-- referral_code or blocked_at; is_blocked only from false to true (an account may block itself,
-- only an operator lifts a block); the mobile number only right after a sign-in. Of another's
-- (an operator's request, the only one the policies let through): is_blocked and nothing else.
-- The server's own procedures are not held to it.
CREATE OR REPLACE FUNCTION public.tv_profiles_guard() RETURNS trigger
LANGUAGE plpgsql SECURITY INVOKER SET search_path = public, pg_temp AS $$
DECLARE
  v_number_changed boolean;
  v_blocked boolean;
BEGIN
  IF current_user NOT IN ('anon', 'authenticated') THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'UPDATE' AND OLD.id IS DISTINCT FROM auth.uid() THEN
    IF NOT public.tv_is_operator() THEN
      RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Only an operator changes another account''s profile';
    END IF;
    IF (to_jsonb(NEW) - 'is_blocked' - 'blocked_at') IS DISTINCT FROM (to_jsonb(OLD) - 'is_blocked' - 'blocked_at') THEN
      RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Of another account''s profile only its block may be changed';
    END IF;
    v_blocked := coalesce(NEW.is_blocked, false);
    NEW.blocked_at := CASE
      WHEN NOT v_blocked THEN NULL
      WHEN coalesce(OLD.is_blocked, false) THEN OLD.blocked_at
      ELSE now()
    END;
    NEW.is_blocked := v_blocked;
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

---------------------------------------------------------------------------------------------------
-- The console's sign-in. The password is checked on the operator's device; the backend says
-- whether the session's account holds the role and counts failed tries per account and device,
-- so a lock holds across restarts of the application and is the same on every copy of it.
CREATE TABLE IF NOT EXISTS auth.operator_sign_in_failures (
  user_id        uuid NOT NULL REFERENCES auth.users (id) ON DELETE CASCADE,
  device         text NOT NULL,
  failures       int NOT NULL DEFAULT 0,
  last_failed_at timestamptz,
  PRIMARY KEY (user_id, device)
);
REVOKE ALL ON auth.operator_sign_in_failures FROM PUBLIC, anon, authenticated;

-- The wait after n failures in a row: none before the third, then 5 s, 15 s, and 300 s from the
-- fifth on.
CREATE OR REPLACE FUNCTION auth.operator_wait(p_failures int) RETURNS interval
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_failures >= 5 THEN interval '300 seconds'
              WHEN p_failures = 4 THEN interval '15 seconds'
              WHEN p_failures = 3 THEN interval '5 seconds'
              ELSE interval '0' END
$$;

-- {"failures", "wait_seconds"} of a counter row as it stands now (whole seconds, rounded up).
CREATE OR REPLACE FUNCTION auth.operator_sign_in_state(p_failures int, p_last timestamptz) RETURNS json
LANGUAGE sql STABLE AS $$
  SELECT json_build_object(
    'failures', coalesce(p_failures, 0),
    'wait_seconds', greatest(0, ceil(extract(epoch FROM (p_last + auth.operator_wait(coalesce(p_failures, 0))) - now()))::int))
$$;

-- The device's name as the counters key it; refused when empty or longer than 200 characters.
CREATE OR REPLACE FUNCTION auth.operator_device(p_device text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_device text := btrim(coalesce(p_device, ''));
BEGIN
  IF v_device = '' OR length(v_device) > 200 THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'The device is named by 1 to 200 characters';
  END IF;
  RETURN v_device;
END $$;

-- {"operator": bool, "failures": int, "wait_seconds": int} for the caller's account on this device.
-- An account without the role learns only that; nothing is counted for it.
CREATE OR REPLACE FUNCTION public.operator_sign_in_check(p_device text) RETURNS json
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_device text := auth.operator_device(p_device);
  v_row auth.operator_sign_in_failures;
BEGIN
  IF NOT public.tv_is_operator() THEN
    RETURN json_build_object('operator', false, 'failures', 0, 'wait_seconds', 0);
  END IF;
  SELECT * INTO v_row FROM auth.operator_sign_in_failures WHERE user_id = auth.uid() AND device = v_device;
  RETURN (jsonb_build_object('operator', true) || auth.operator_sign_in_state(v_row.failures, v_row.last_failed_at)::jsonb)::json;
END $$;
REVOKE ALL ON FUNCTION public.operator_sign_in_check(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.operator_sign_in_check(text) TO authenticated;

-- Records one sign-in on this device: a failure adds one to the count, a success clears it. While
-- a wait runs nothing is recorded (the console tries no password then), so a success cannot be
-- claimed to cut a lock short. Answers {"failures", "wait_seconds"} after it. Refused for an
-- account without the role.
CREATE OR REPLACE FUNCTION public.operator_sign_in_record(p_device text, p_success boolean) RETURNS json
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_device text := auth.operator_device(p_device);
  v_user uuid := auth.uid();
  v_row auth.operator_sign_in_failures;
BEGIN
  IF NOT public.tv_is_operator() THEN
    RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'This account has no operator rights.';
  END IF;
  IF p_success IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Say whether the sign-in succeeded';
  END IF;
  -- Under the row's lock, so tries at the same moment are each counted.
  INSERT INTO auth.operator_sign_in_failures (user_id, device) VALUES (v_user, v_device) ON CONFLICT DO NOTHING;
  SELECT * INTO v_row FROM auth.operator_sign_in_failures WHERE user_id = v_user AND device = v_device FOR UPDATE;
  IF v_row.last_failed_at + auth.operator_wait(v_row.failures) > now() THEN
    RETURN auth.operator_sign_in_state(v_row.failures, v_row.last_failed_at);
  END IF;
  IF p_success THEN
    DELETE FROM auth.operator_sign_in_failures WHERE user_id = v_user AND device = v_device;
    RETURN auth.operator_sign_in_state(0, NULL);
  END IF;
  UPDATE auth.operator_sign_in_failures SET failures = failures + 1, last_failed_at = now()
   WHERE user_id = v_user AND device = v_device
  RETURNING * INTO v_row;
  RETURN auth.operator_sign_in_state(v_row.failures, v_row.last_failed_at);
END $$;
REVOKE ALL ON FUNCTION public.operator_sign_in_record(text, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.operator_sign_in_record(text, boolean) TO authenticated;

---------------------------------------------------------------------------------------------------
-- Realtime: the settings row reaches everyone; a push row the sessions that may read it by the
-- policy above (operators' own sessions, and those of the accounts it names).
CREATE OR REPLACE FUNCTION realtime.read_by_everyone(p_table text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
  SELECT p_table = 'admin_config'
$$;

-- Whether a session of this account (a linked device's when p_device) reads this push row.
CREATE OR REPLACE FUNCTION realtime.notification_reader(p_row jsonb, p_user uuid, p_device boolean) RETURNS boolean
LANGUAGE sql STABLE SET search_path = public, pg_temp AS $$
  SELECT NOT public.tv_notification_selective(p_row ->> 'target_type', p_row ->> 'target')
      OR (NOT p_device AND public.tv_account_is_operator(p_user))
      OR public.tv_notification_targets(p_row -> 'target_users', p_row -> 'extra_data') && public.tv_recipient_keys(p_user)
$$;

CREATE OR REPLACE FUNCTION realtime.session_readers(p_table text, p_row jsonb, p_sessions uuid[]) RETURNS uuid[]
LANGUAGE sql STABLE SET search_path = public, pg_temp AS $$
  SELECT coalesce(array_agg(s.id), '{}')
    FROM auth.sessions s
    LEFT JOIN public.device_sessions d ON d.id = s.device_session_id
    CROSS JOIN (SELECT realtime.row_readers(p_table, p_row) AS readers, realtime.row_business(p_table, p_row) AS business) r
   WHERE p_row IS NOT NULL AND s.id = ANY (p_sessions)
     AND auth.session_status(s.id, s.user_id) = 'live'
     AND (realtime.read_by_everyone(p_table) OR s.user_id::text = ANY (r.readers)
          OR (p_table = 'admin_notifications'
              AND realtime.notification_reader(p_row, s.user_id, s.device_session_id IS NOT NULL)))
     AND (s.device_session_id IS NULL
          OR (p_table = 'device_sessions' AND p_row ->> 'id' = d.id::text)
          OR (d.is_active IS TRUE AND p_table NOT IN ('profiles', 'device_link_pins')
              AND (r.business IS NULL OR r.business = d.business_id)))
$$;

REVOKE ALL ON ALL FUNCTIONS IN SCHEMA realtime FROM PUBLIC;
