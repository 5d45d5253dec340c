-- Delivery of the outbox: each mail is claimed by the server's courier, sent (over SMTP, or shown
-- on the console of a server that only its own PC can reach), and marked sent or failed with the
-- reason. The request that wrote a mail never waits for it.
ALTER TABLE auth.outbox ADD COLUMN IF NOT EXISTS status text NOT NULL DEFAULT 'pending';
ALTER TABLE auth.outbox ADD COLUMN IF NOT EXISTS attempts int NOT NULL DEFAULT 0;
ALTER TABLE auth.outbox ADD COLUMN IF NOT EXISTS next_attempt_at timestamptz NOT NULL DEFAULT now();
ALTER TABLE auth.outbox ADD COLUMN IF NOT EXISTS last_error text;
ALTER TABLE auth.outbox ADD COLUMN IF NOT EXISTS sent_at timestamptz;
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'outbox_status_known') THEN
    ALTER TABLE auth.outbox ADD CONSTRAINT outbox_status_known CHECK (status IN ('pending', 'sent', 'failed', 'expired'));
  END IF;
END $$;
CREATE INDEX IF NOT EXISTS outbox_due ON auth.outbox (next_attempt_at) WHERE status = 'pending';

-- Mail written before there was a courier was read off the table, if at all: nothing of it goes
-- out now.
UPDATE auth.outbox SET status = 'expired' WHERE status = 'pending' AND created_at < now() - interval '10 minutes';

-- Wakes the courier when a mail is committed; the payload carries nothing of the mail.
CREATE OR REPLACE FUNCTION auth.outbox_wake() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM pg_notify('tv_outbox', '');
  RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS outbox_wake ON auth.outbox;
CREATE TRIGGER outbox_wake AFTER INSERT ON auth.outbox FOR EACH STATEMENT EXECUTE FUNCTION auth.outbox_wake();

-- The next mail due, claimed for p_lease_ms: a courier that dies while sending leaves it due
-- again once the lease ends (it may then go twice, never not at all). A code lives 10 minutes,
-- so mail older than that is not worth sending and ends as 'expired'.
CREATE OR REPLACE FUNCTION auth.claim_outbox_mail(p_lease_ms int,
  OUT id bigint, OUT email text, OUT kind text, OUT code text, OUT attempts int)
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE auth.outbox o SET status = 'expired', last_error = coalesce(o.last_error, 'not sent within the code''s lifetime')
   WHERE o.status = 'pending' AND o.created_at < now() - interval '10 minutes';
  UPDATE auth.outbox o SET attempts = o.attempts + 1, next_attempt_at = now() + make_interval(secs => p_lease_ms / 1000.0)
   WHERE o.id = (SELECT d.id FROM auth.outbox d WHERE d.status = 'pending' AND d.next_attempt_at <= now()
                  ORDER BY d.next_attempt_at, d.id LIMIT 1 FOR UPDATE SKIP LOCKED)
  RETURNING o.id, o.email, o.kind, o.code, o.attempts INTO id, email, kind, code, attempts;
END $$;

-- Milliseconds until the next pending mail is due (0 when one is due now), or NULL when none waits.
CREATE OR REPLACE FUNCTION auth.outbox_next_due_ms() RETURNS bigint LANGUAGE sql STABLE AS $$
  SELECT greatest(0, ceil(extract(epoch FROM min(next_attempt_at) - now()) * 1000))::bigint
    FROM auth.outbox WHERE status = 'pending'
$$;

-- The outcome of one attempt: sent; or, with the reason, tried again after p_retry_ms, or failed
-- for good when p_retry_ms is NULL.
CREATE OR REPLACE FUNCTION auth.outbox_sent(p_id bigint) RETURNS void LANGUAGE sql AS $$
  UPDATE auth.outbox SET status = 'sent', sent_at = now(), last_error = NULL WHERE id = p_id
$$;
CREATE OR REPLACE FUNCTION auth.outbox_not_sent(p_id bigint, p_error text, p_retry_ms int) RETURNS void LANGUAGE sql AS $$
  UPDATE auth.outbox
     SET last_error = left(p_error, 500),
         status = CASE WHEN p_retry_ms IS NULL THEN 'failed' ELSE 'pending' END,
         next_attempt_at = CASE WHEN p_retry_ms IS NULL THEN next_attempt_at
                                ELSE now() + make_interval(secs => p_retry_ms / 1000.0) END
   WHERE id = p_id
$$;
