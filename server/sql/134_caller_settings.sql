-- The caller's account and device as plain settings. The server sets request.jwt.sub and
-- request.jwt.device in the same statement as request.jwt.claims, from the same verified claims,
-- for every request; the access rules then read them without parsing the claims' JSON on every
-- call (every row's write rule asks for the device). Where request.jwt.sub is not set (a
-- connection of the server's own, a console, claims whose id is not a plain text), the claims
-- answer as before.

CREATE OR REPLACE FUNCTION auth.uid() RETURNS uuid
LANGUAGE sql STABLE AS $$
  SELECT coalesce(nullif(current_setting('request.jwt.sub', true), ''), nullif(auth.claims() ->> 'sub', ''))::uuid
$$;

-- Set beside request.jwt.sub, request.jwt.device is the whole answer: empty for the owner's own
-- sessions.
CREATE OR REPLACE FUNCTION public.tv_device_session_id() RETURNS uuid
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN current_setting('request.jwt.sub', true) <> ''
              THEN nullif(current_setting('request.jwt.device', true), '')::uuid
              ELSE nullif(auth.claims() ->> 'device_session_id', '')::uuid
         END
$$;
