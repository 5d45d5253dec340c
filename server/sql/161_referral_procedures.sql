-- The referral programme as an account sees it: its own code and figures, the people it brought
-- in page by page, and applying another account's code once. Each procedure acts for the caller
-- (auth.uid()) and takes no account id from the request, so a client can neither read another
-- account's referrals nor apply a code on someone else's behalf; the refusals of an own code and
-- of a second code are decided here, whatever the client believes.

SET LOCAL search_path = "$user", public, extensions;

-- When a referral qualified and when its reward was paid; written by whoever runs the programme.
ALTER TABLE public.referrals ADD COLUMN IF NOT EXISTS qualified_at timestamptz;
ALTER TABLE public.referrals ADD COLUMN IF NOT EXISTS rewarded_at timestamptz;

-- Codes are looked up without regard to letter case.
CREATE INDEX IF NOT EXISTS profiles_referral_code_upper_idx ON public.profiles (upper(referral_code))
  WHERE referral_code IS NOT NULL;

-- A fresh code for the account: "TV" and four letters or digits that cannot be mistaken for one
-- another (no 0/O, 1/I). Drawn until no other profile holds it.
CREATE OR REPLACE FUNCTION public.tv_new_referral_code() RETURNS text
LANGUAGE plpgsql VOLATILE SET search_path = public, pg_temp AS $$
DECLARE
  v_alphabet constant text := 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
  v_code text;
BEGIN
  LOOP
    v_code := 'TV';
    FOR i IN 1 .. 4 LOOP
      v_code := v_code || substr(v_alphabet, 1 + floor(random() * length(v_alphabet))::int, 1);
    END LOOP;
    EXIT WHEN NOT EXISTS (SELECT 1 FROM public.profiles WHERE upper(referral_code) = v_code);
  END LOOP;
  RETURN v_code;
END $$;
REVOKE ALL ON FUNCTION public.tv_new_referral_code() FROM PUBLIC;

-- Whether the account has already used someone's code: a referral naming it, or its profile's mark.
CREATE OR REPLACE FUNCTION public.tv_has_applied_referral(p_uid text) RETURNS boolean
LANGUAGE sql STABLE SET search_path = public, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM public.referrals WHERE referred_id = p_uid)
      OR EXISTS (SELECT 1 FROM public.profiles WHERE id::text = p_uid AND nullif(btrim(referred_by), '') IS NOT NULL)
$$;
REVOKE ALL ON FUNCTION public.tv_has_applied_referral(text) FROM PUBLIC;

---------------------------------------------------------------------------------------------------
-- The caller's code (given one on first asking when its profile has none) and figures.
CREATE OR REPLACE FUNCTION public.get_referral_stats()
RETURNS json
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_uid text := auth.uid()::text;
  v_code text;
  v_total int;
  v_pending int;
  v_rewarded int;
  v_earned numeric;
  v_balance numeric;
BEGIN
  IF v_uid IS NULL THEN
    RETURN json_build_object('success', false, 'error', 'Not signed in');
  END IF;
  SELECT referral_code INTO v_code FROM public.profiles WHERE id::text = v_uid;
  IF FOUND AND nullif(btrim(v_code), '') IS NULL THEN
    -- One code per account even when two first calls meet.
    PERFORM pg_advisory_xact_lock(hashtextextended('referral code ' || v_uid, 0));
    SELECT referral_code INTO v_code FROM public.profiles WHERE id::text = v_uid;
    IF nullif(btrim(v_code), '') IS NULL THEN
      v_code := public.tv_new_referral_code();
      UPDATE public.profiles SET referral_code = v_code WHERE id::text = v_uid;
    END IF;
  END IF;
  SELECT count(*),
         count(*) FILTER (WHERE status IN ('pending', 'qualified')),
         count(*) FILTER (WHERE status = 'rewarded'),
         coalesce(sum(reward_amount) FILTER (WHERE status = 'rewarded'), 0)
    INTO v_total, v_pending, v_rewarded, v_earned
    FROM public.referrals WHERE referrer_id = v_uid;
  SELECT coalesce(sum(amount), 0) INTO v_balance FROM public.wallet_transactions WHERE user_id = v_uid;
  RETURN json_build_object(
    'success', true,
    'referral_code', nullif(btrim(v_code), ''),
    'total_referrals', v_total,
    'pending_referrals', v_pending,
    'rewarded_referrals', v_rewarded,
    'total_earned', v_earned,
    'wallet_balance', v_balance,
    'has_applied_code', public.tv_has_applied_referral(v_uid));
END $$;
REVOKE ALL ON FUNCTION public.get_referral_stats() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.get_referral_stats() TO authenticated;

---------------------------------------------------------------------------------------------------
-- One page of the people the caller referred, newest first, with the total. The referred
-- account's display name is all that is read of its profile.
CREATE OR REPLACE FUNCTION public.get_referral_history(p_limit integer DEFAULT 20, p_offset integer DEFAULT 0)
RETURNS json
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_uid text := auth.uid()::text;
  v_limit int := least(greatest(coalesce(p_limit, 20), 1), 100);
  v_offset int := greatest(coalesce(p_offset, 0), 0);
  v_rows json;
  v_total int;
BEGIN
  IF v_uid IS NULL THEN
    RETURN json_build_object('success', false, 'error', 'Not signed in');
  END IF;
  SELECT count(*) INTO v_total FROM public.referrals WHERE referrer_id = v_uid;
  SELECT coalesce(json_agg(page ORDER BY page.created_at DESC, page.id), '[]'::json) INTO v_rows
    FROM (SELECT r.id, p.full_name AS referred_user_name, r.status, r.reward_amount, r.created_at, r.qualified_at, r.rewarded_at
            FROM public.referrals r
            LEFT JOIN public.profiles p ON p.id::text = r.referred_id
           WHERE r.referrer_id = v_uid
           ORDER BY r.created_at DESC, r.id
           LIMIT v_limit OFFSET v_offset) page;
  RETURN json_build_object('success', true, 'referrals', v_rows, 'total', v_total);
END $$;
REVOKE ALL ON FUNCTION public.get_referral_history(integer, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.get_referral_history(integer, integer) TO authenticated;

---------------------------------------------------------------------------------------------------
-- Applies another account's code for the caller, once in the caller's life. Refusals answer
-- {"success": false, "error": ...} with the text the user reads.
CREATE OR REPLACE FUNCTION public.apply_referral_code(p_code text)
RETURNS json
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_uid text := auth.uid()::text;
  v_code text := upper(btrim(coalesce(p_code, '')));
  v_referrer text;
  v_matches int;
BEGIN
  IF v_uid IS NULL THEN
    RETURN json_build_object('success', false, 'error', 'Not signed in');
  END IF;
  IF v_code = '' THEN
    RETURN json_build_object('success', false, 'error', 'Please enter a referral code');
  END IF;
  IF length(v_code) < 4 THEN
    RETURN json_build_object('success', false, 'error', 'Invalid referral code format');
  END IF;
  -- Two applications of one account at once: the second waits and then finds the first.
  PERFORM pg_advisory_xact_lock(hashtextextended('referral apply ' || v_uid, 0));
  SELECT min(id::text), count(*) INTO v_referrer, v_matches FROM public.profiles WHERE upper(referral_code) = v_code;
  IF v_matches = 0 THEN
    RETURN json_build_object('success', false, 'error', 'Invalid referral code');
  END IF;
  IF v_matches > 1 THEN
    -- A code held twice names nobody for sure; no referral is credited to a guess.
    RETURN json_build_object('success', false, 'error', 'Invalid referral code');
  END IF;
  IF v_referrer = v_uid THEN
    RETURN json_build_object('success', false, 'error', 'You cannot use your own referral code');
  END IF;
  IF public.tv_has_applied_referral(v_uid) THEN
    RETURN json_build_object('success', false, 'error', 'You have already used a referral code');
  END IF;
  INSERT INTO public.referrals (referrer_id, referred_id, referral_code, status, reward_amount)
  VALUES (v_referrer, v_uid, v_code, 'pending', 100);
  UPDATE public.profiles SET referred_by = v_code WHERE id::text = v_uid;
  RETURN json_build_object('success', true, 'message', 'Referral code applied successfully!');
END $$;
REVOKE ALL ON FUNCTION public.apply_referral_code(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.apply_referral_code(text) TO authenticated;
