-- Whether the session is a linked device's that the owner has paused: it is then refused the
-- shop's rows and files until the owner resumes it (it still reads its own device row, so it
-- learns of the resume).
CREATE OR REPLACE FUNCTION auth.device_paused(p_session uuid) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT EXISTS (SELECT 1 FROM auth.sessions s JOIN public.device_sessions d ON d.id = s.device_session_id
                  WHERE s.id = p_session AND d.is_active IS NOT TRUE)
$$;
REVOKE ALL ON FUNCTION auth.device_paused(uuid) FROM PUBLIC;
