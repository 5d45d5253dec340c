-- Whether an account is blocked is told only to a caller who proves a claim on it: its own
-- signed-in session, or the ticket the server handed the device it refused for that block. Any
-- other caller, and any address without an account, gets the same answer, "unknown", so the
-- look-up says nothing to a stranger about whether an address is blocked or has an account.
CREATE TABLE IF NOT EXISTS auth.block_tickets (
  ticket_hash text PRIMARY KEY,
  user_id uuid NOT NULL REFERENCES auth.users(id) ON DELETE CASCADE,
  created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX IF NOT EXISTS block_tickets_user ON auth.block_tickets (user_id);
REVOKE ALL ON auth.block_tickets FROM PUBLIC;

-- A ticket for the device a refusal of this address goes to; none when the address has no
-- account. Old tickets go, and an account keeps only its latest few.
CREATE OR REPLACE FUNCTION auth.issue_block_ticket(p_email text) RETURNS text
LANGUAGE plpgsql SET search_path = auth, extensions, pg_temp AS $$
DECLARE
  v_user uuid;
  v_ticket text := encode(gen_random_bytes(24), 'hex');
BEGIN
  SELECT u.id INTO v_user FROM auth.users u WHERE u.email = auth.normalize_email(p_email);
  IF v_user IS NULL THEN
    RETURN NULL;
  END IF;
  DELETE FROM auth.block_tickets
   WHERE created_at < now() - interval '30 days'
      OR (user_id = v_user AND ticket_hash NOT IN (
            SELECT t.ticket_hash FROM auth.block_tickets t WHERE t.user_id = v_user ORDER BY t.created_at DESC LIMIT 9));
  INSERT INTO auth.block_tickets (ticket_hash, user_id) VALUES (encode(digest(v_ticket, 'sha256'), 'hex'), v_user);
  RETURN v_ticket;
END $$;
REVOKE ALL ON FUNCTION auth.issue_block_ticket(text) FROM PUBLIC;

-- 'blocked' (the operator's block, or code sign-in locked), 'free', or 'unknown'.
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
    WHEN auth.account_blocked(v_user.id) OR coalesce(v_user.code_locked_until > now(), false) THEN 'blocked'
    ELSE 'free' END);
END $$;
REVOKE ALL ON FUNCTION public.account_block_status(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.account_block_status(text, text) TO anon, authenticated;

-- The yes/no look-up answered anyone about any address; a device of an earlier build that still
-- asks it gets no answer and keeps its own flag.
DROP FUNCTION IF EXISTS public.account_blocked_status(text);
