-- Code requests count per address and client together (5 in 10 minutes hold that pair), so a
-- stranger asking for codes for the owner's address or number from one client never stops the
-- owner's own client getting one. Across clients an address or number has a far higher ceiling:
-- past it, only the clients that asked for it wait; a client that has not asked there still gets
-- its code. Each client also keeps its own limit across addresses, and every request counts
-- against it, answered or not. p_scope names the counters: 'email_code' or 'mobile_code'.
CREATE OR REPLACE FUNCTION auth.code_request_allowed(p_scope text, p_key text, p_client text, p_per_client int) RETURNS boolean
LANGUAGE plpgsql AS $$
DECLARE
  c_window constant interval := interval '10 minutes';
  v_client text := coalesce(p_client, '');
  v_pair text := p_key || '|' || coalesce(p_client, '');
  v_asked_here boolean;
  v_under_ceiling boolean;
BEGIN
  IF NOT auth.rate_take(p_scope || '_client', v_client, p_per_client, c_window) THEN
    RETURN false;
  END IF;
  v_asked_here := EXISTS (SELECT 1 FROM auth.rate_counters c
                           WHERE c.scope = p_scope || '_pair' AND c.key = v_pair AND c.hits > 0 AND c.window_started >= now() - c_window);
  IF NOT auth.rate_take(p_scope || '_pair', v_pair, 5, c_window) THEN
    RETURN false;
  END IF;
  -- Taken for every client, also one the ceiling would let through, so that all of them fill it.
  v_under_ceiling := auth.rate_take(p_scope || '_address', p_key, auth.setting_int('tv.code_requests_per_address', 50), c_window);
  RETURN v_under_ceiling OR NOT v_asked_here;
END $$;

-- E-mail codes and sign-ups: the address as the account would hold it.
CREATE OR REPLACE FUNCTION auth.email_code_allowed(p_email text, p_client text) RETURNS boolean
LANGUAGE sql AS $$
  SELECT auth.code_request_allowed('email_code', auth.normalize_email(p_email), p_client, auth.setting_int('tv.email_codes_per_client', 20))
$$;

-- Sends the account registered with the number a sign-in code at its own e-mail address, which
-- the caller never learns. 'invalid', 'limited', 'unregistered' or 'sent'. Every request counts
-- against the number and the client, registered or not, so the answers cannot be harvested fast.
CREATE OR REPLACE FUNCTION auth.request_mobile_code(p_number text, p_client text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_key text := auth.number_key(p_number);
  v_email text;
BEGIN
  IF v_key IS NULL OR length(v_key) < 10 THEN
    RETURN 'invalid';
  END IF;
  IF NOT auth.code_request_allowed('mobile_code', v_key, p_client, auth.setting_int('tv.code_requests_per_client', 20)) THEN
    RETURN 'limited';
  END IF;
  SELECT a.email INTO v_email FROM auth.account_for_mobile(v_key) AS a;
  IF v_email IS NULL THEN
    RETURN 'unregistered';
  END IF;
  PERFORM auth.issue_otp(v_email, 'mobile_sign_in', false);
  RETURN 'sent';
END $$;

-- The counters above replace the log the limits by number were counted from.
DROP TABLE IF EXISTS auth.mobile_code_requests;
