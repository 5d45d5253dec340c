-- One counter posts a given bill to the tax authority at a time, and a bill is posted once.
-- Before it posts, a reporting counter claims the bill here; the claim holds for two minutes
-- (a post waits ten seconds at most) and counts the posts begun. A post that never left the PC
-- (no connection) is handed back uncounted; a post whose answer was lost stays counted, so no
-- counter posts that bill again: it is for the owner to check with the authority. Counters reach
-- the table through claim_fbr_post and settle_fbr_post only.

CREATE TABLE IF NOT EXISTS public.fbr_post_claims (
  invoice_id    text PRIMARY KEY,
  business_id   text NOT NULL REFERENCES public.businesses (id) ON DELETE CASCADE,
  device_id     uuid,
  claimed_until timestamptz NOT NULL,
  posts_begun   integer NOT NULL DEFAULT 0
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

-- The claims themselves, kept under the server's role (never called over the API: its name keeps
-- it off the API's list). The business is checked again here.
CREATE OR REPLACE FUNCTION public.tv_take_fbr_post_claim(p_business_id text, p_invoice_id text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, auth, pg_temp AS $$
DECLARE
  c_hold constant interval := interval '2 minutes';
  v_device uuid := public.tv_device_session_id();
  v_claim public.fbr_post_claims;
BEGIN
  IF NOT public.tv_has_business_access(p_business_id) THEN
    RAISE EXCEPTION 'Only a counter that reports to FBR posts the shop''s bills' USING ERRCODE = '42501';
  END IF;
  INSERT INTO public.fbr_post_claims (invoice_id, business_id, device_id, claimed_until, posts_begun)
  VALUES (p_invoice_id, p_business_id, v_device, now() + c_hold, 1)
  ON CONFLICT (invoice_id) DO NOTHING;
  IF FOUND THEN
    RETURN 'claimed';
  END IF;
  SELECT * INTO v_claim FROM public.fbr_post_claims WHERE invoice_id = p_invoice_id FOR UPDATE;
  IF v_claim.business_id <> p_business_id THEN
    RAISE EXCEPTION 'This bill is not of the business' USING ERRCODE = '42501';
  END IF;
  IF v_claim.claimed_until > now() AND v_claim.device_id IS DISTINCT FROM v_device THEN
    RETURN 'busy';
  END IF;
  IF v_claim.posts_begun > 0 THEN
    RETURN 'posted';
  END IF;
  UPDATE public.fbr_post_claims
     SET device_id = v_device, claimed_until = now() + c_hold, posts_begun = 1
   WHERE invoice_id = p_invoice_id;
  RETURN 'claimed';
END $$;
REVOKE ALL ON FUNCTION public.tv_take_fbr_post_claim(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_take_fbr_post_claim(text, text) TO authenticated;

CREATE OR REPLACE FUNCTION public.tv_end_fbr_post_claim(p_business_id text, p_invoice_id text, p_sent boolean) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, auth, pg_temp AS $$
BEGIN
  IF NOT public.tv_has_business_access(p_business_id) THEN
    RAISE EXCEPTION 'Only a counter that reports to FBR posts the shop''s bills' USING ERRCODE = '42501';
  END IF;
  UPDATE public.fbr_post_claims
     SET claimed_until = now(),
         posts_begun = CASE WHEN coalesce(p_sent, true) THEN posts_begun ELSE greatest(posts_begun - 1, 0) END
   WHERE invoice_id = p_invoice_id AND business_id = p_business_id
     AND device_id IS NOT DISTINCT FROM public.tv_device_session_id();
END $$;
REVOKE ALL ON FUNCTION public.tv_end_fbr_post_claim(text, text, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_end_fbr_post_claim(text, text, boolean) TO authenticated;

-- 'claimed': post it now. 'busy': another counter holds it. 'posted': a post was begun before and
-- never settled (its answer lost, or its counter stopped mid-post): check it, don't post.
CREATE OR REPLACE FUNCTION public.claim_fbr_post(p_business_id text, p_invoice_id text) RETURNS text
LANGUAGE plpgsql SET search_path = public, auth, pg_temp AS $$
BEGIN
  PERFORM public.tv_require_fbr_poster(p_business_id);
  IF nullif(trim(coalesce(p_invoice_id, '')), '') IS NULL THEN
    RAISE EXCEPTION 'A bill id is needed' USING ERRCODE = '22023';
  END IF;
  RETURN public.tv_take_fbr_post_claim(p_business_id, p_invoice_id);
END $$;
REVOKE ALL ON FUNCTION public.claim_fbr_post(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.claim_fbr_post(text, text) TO authenticated;

-- The claimant's word on its post: p_sent false when nothing reached the authority (the bill may
-- be posted again, by any reporting counter); true when the authority answered, or may have.
-- Either way the claim ends.
CREATE OR REPLACE FUNCTION public.settle_fbr_post(p_business_id text, p_invoice_id text, p_sent boolean) RETURNS void
LANGUAGE plpgsql SET search_path = public, auth, pg_temp AS $$
BEGIN
  PERFORM public.tv_require_fbr_poster(p_business_id);
  PERFORM public.tv_end_fbr_post_claim(p_business_id, p_invoice_id, p_sent);
END $$;
REVOKE ALL ON FUNCTION public.settle_fbr_post(text, text, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.settle_fbr_post(text, text, boolean) TO authenticated;
