-- NULL when no mail waits, as promised: GREATEST passes over a NULL, so an empty outbox answered
-- 0 and the courier looked again at once, for as long as the server ran.
CREATE OR REPLACE FUNCTION auth.outbox_next_due_ms() RETURNS bigint LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN min(next_attempt_at) IS NULL THEN NULL
              ELSE greatest(0, ceil(extract(epoch FROM min(next_attempt_at) - now()) * 1000))::bigint END
    FROM auth.outbox WHERE status = 'pending'
$$;
