-- One counter posts a given bill to the tax authority at a time, and a bill is posted once.
-- Before it posts, a reporting counter claims the bill here; the claim holds for two minutes
-- (a post waits ten seconds at most) and counts the posts begun. A post that never left the PC
-- (no connection) is handed back uncounted; an answered one is marked so, and the other counters
-- wait for the answer to reach them on the bill; a post whose answer was lost stays counted, so
-- no counter posts that bill again: it is for the owner to check with the authority. Counters reach
-- the table through claim_fbr_post and settle_fbr_post only. A claim names its counter: a paired
-- counter by its credential's device row, one of the owner's own PCs (whose sessions carry no
-- device row) by the PC's own id, which it gives.

CREATE TABLE IF NOT EXISTS public.fbr_post_claims (
  invoice_id    text PRIMARY KEY,
  business_id   text NOT NULL REFERENCES public.businesses (id) ON DELETE CASCADE,
  claimant      text NOT NULL,
  claimed_until timestamptz NOT NULL,
  posts_begun   integer NOT NULL DEFAULT 0,
  answered      boolean NOT NULL DEFAULT false
);
ALTER TABLE public.fbr_post_claims ENABLE ROW LEVEL SECURITY;
REVOKE ALL ON public.fbr_post_claims FROM PUBLIC, anon, authenticated;

-- The caller reports for the business: it reaches the business, and the business's profile (read
-- as the caller, like every shop row) names it, or it is the owner.
CREATE OR REPLACE FUNCTION public.tv_require_fbr_poster(p_business_id text) RETURNS void
LANGUAGE plpgsql STABLE SET search_path = public, auth, pg_temp AS $$
BEGIN
  IF NOT public.tv_has_business_access(p_business_id) OR NOT public.tv_reports_tax(p_business_id) THEN
    RAISE EXCEPTION 'Only a counter that reports to FBR posts the shop''s bills' USING ERRCODE = '42501';
  END IF;
END $$;
REVOKE ALL ON FUNCTION public.tv_require_fbr_poster(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_require_fbr_poster(text) TO authenticated;

-- Who claims: the device row of a paired counter's credential (it cannot name another), else the
-- id an owner's PC gives.
CREATE OR REPLACE FUNCTION public.tv_fbr_claimant(p_pc text) RETURNS text
LANGUAGE sql STABLE SET search_path = public, auth, pg_temp AS $$
  SELECT coalesce(public.tv_device_session_id()::text, 'pc:' || nullif(trim(coalesce(p_pc, '')), ''), 'owner')
$$;
REVOKE ALL ON FUNCTION public.tv_fbr_claimant(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_fbr_claimant(text) TO authenticated;

-- The claims themselves, kept under the server's role (never called over the API: its name keeps
-- it off the API's list). The business is checked again here.
CREATE OR REPLACE FUNCTION public.tv_take_fbr_post_claim(p_business_id text, p_invoice_id text, p_pc text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, auth, pg_temp AS $$
DECLARE
  c_hold constant interval := interval '2 minutes';
  v_claimant text := public.tv_fbr_claimant(p_pc);
  v_claim public.fbr_post_claims;
BEGIN
  IF NOT public.tv_has_business_access(p_business_id) THEN
    RAISE EXCEPTION 'Only a counter that reports to FBR posts the shop''s bills' USING ERRCODE = '42501';
  END IF;
  INSERT INTO public.fbr_post_claims (invoice_id, business_id, claimant, claimed_until, posts_begun)
  VALUES (p_invoice_id, p_business_id, v_claimant, now() + c_hold, 1)
  ON CONFLICT (invoice_id) DO NOTHING;
  IF FOUND THEN
    RETURN 'claimed';
  END IF;
  SELECT * INTO v_claim FROM public.fbr_post_claims WHERE invoice_id = p_invoice_id FOR UPDATE;
  IF v_claim.business_id <> p_business_id THEN
    RAISE EXCEPTION 'This bill is not of the business' USING ERRCODE = '42501';
  END IF;
  IF v_claim.answered THEN
    RETURN 'answered';
  END IF;
  IF v_claim.claimed_until > now() AND v_claim.claimant <> v_claimant THEN
    RETURN 'busy';
  END IF;
  IF v_claim.posts_begun > 0 THEN
    RETURN 'posted';
  END IF;
  UPDATE public.fbr_post_claims
     SET claimant = v_claimant, claimed_until = now() + c_hold, posts_begun = 1
   WHERE invoice_id = p_invoice_id;
  RETURN 'claimed';
END $$;
REVOKE ALL ON FUNCTION public.tv_take_fbr_post_claim(text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_take_fbr_post_claim(text, text, text) TO authenticated;

CREATE OR REPLACE FUNCTION public.tv_end_fbr_post_claim(p_business_id text, p_invoice_id text, p_outcome text, p_pc text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, auth, pg_temp AS $$
BEGIN
  IF NOT public.tv_has_business_access(p_business_id) THEN
    RAISE EXCEPTION 'Only a counter that reports to FBR posts the shop''s bills' USING ERRCODE = '42501';
  END IF;
  UPDATE public.fbr_post_claims
     SET claimed_until = now(),
         posts_begun = CASE WHEN p_outcome = 'unsent' THEN greatest(posts_begun - 1, 0) ELSE posts_begun END,
         answered = answered OR p_outcome = 'answered'
   WHERE invoice_id = p_invoice_id AND business_id = p_business_id
     AND claimant = public.tv_fbr_claimant(p_pc);
END $$;
REVOKE ALL ON FUNCTION public.tv_end_fbr_post_claim(text, text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_end_fbr_post_claim(text, text, text, text) TO authenticated;

-- 'claimed': post it now. 'busy': another counter holds it. 'answered': another counter has the
-- authority's answer, which reaches this one on the bill. 'posted': a post was begun before and
-- never answered (its answer lost, or its counter stopped mid-post): check it, don't post.
CREATE OR REPLACE FUNCTION public.claim_fbr_post(p_business_id text, p_invoice_id text, p_pc text DEFAULT NULL) RETURNS text
LANGUAGE plpgsql SET search_path = public, auth, pg_temp AS $$
BEGIN
  PERFORM public.tv_require_fbr_poster(p_business_id);
  IF nullif(trim(coalesce(p_invoice_id, '')), '') IS NULL THEN
    RAISE EXCEPTION 'A bill id is needed' USING ERRCODE = '22023';
  END IF;
  RETURN public.tv_take_fbr_post_claim(p_business_id, p_invoice_id, p_pc);
END $$;
REVOKE ALL ON FUNCTION public.claim_fbr_post(text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.claim_fbr_post(text, text, text) TO authenticated;

-- The claimant's word on its post, and the claim ends: p_outcome 'unsent' when nothing reached the
-- authority (any reporting counter may post the bill again), 'answered' when the authority
-- answered, 'lost' when it may have taken the bill without an answer coming back.
CREATE OR REPLACE FUNCTION public.settle_fbr_post(p_business_id text, p_invoice_id text, p_outcome text, p_pc text DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql SET search_path = public, auth, pg_temp AS $$
BEGIN
  PERFORM public.tv_require_fbr_poster(p_business_id);
  IF p_outcome IS NULL OR p_outcome NOT IN ('unsent', 'answered', 'lost') THEN
    RAISE EXCEPTION 'A post ends unsent, answered or lost' USING ERRCODE = '22023';
  END IF;
  PERFORM public.tv_end_fbr_post_claim(p_business_id, p_invoice_id, p_outcome, p_pc);
END $$;
REVOKE ALL ON FUNCTION public.settle_fbr_post(text, text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.settle_fbr_post(text, text, text, text) TO authenticated;
