-- pgcrypto moves out of "public" into a schema of its own, so none of its functions is a remote
-- procedure the REST interface could offer, and requests (which have no use of that schema)
-- cannot call them at all. Sessions and the functions that hash with it find it by search path.

CREATE SCHEMA IF NOT EXISTS extensions;
REVOKE ALL ON SCHEMA extensions FROM PUBLIC;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'pgcrypto') THEN
    CREATE EXTENSION pgcrypto SCHEMA extensions;
  ELSIF (SELECT extnamespace FROM pg_extension WHERE extname = 'pgcrypto') <> 'extensions'::regnamespace THEN
    ALTER EXTENSION pgcrypto SET SCHEMA extensions;
  END IF;
  EXECUTE format('ALTER DATABASE %I SET search_path = "$user", public, extensions', current_database());
END $$;
-- The rest of this run, too.
SET search_path = "$user", public, extensions;

-- Functions that hash or draw random bytes carry the schema in their own search path, whatever
-- the session's is.
DO $$
DECLARE
  f record;
BEGIN
  FOR f IN
    SELECT n.nspname, p.proname, pg_get_function_identity_arguments(p.oid) AS args,
           (SELECT substr(c, length('search_path=') + 1) FROM unnest(p.proconfig) AS c WHERE c LIKE 'search_path=%') AS path
      FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
     WHERE n.nspname IN ('public', 'auth', 'storage')
       AND NOT EXISTS (SELECT 1 FROM pg_depend d
                        WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e')
       AND p.prosrc ~ '\m(crypt|gen_salt|digest|hmac|gen_random_bytes)\s*\('
  LOOP
    IF f.path IS NULL THEN
      EXECUTE format('ALTER FUNCTION %I.%I(%s) SET search_path = public, extensions, pg_temp', f.nspname, f.proname, f.args);
    ELSIF f.path !~ '\mextensions\M' THEN
      EXECUTE format('ALTER FUNCTION %I.%I(%s) SET search_path = %s, extensions', f.nspname, f.proname, f.args, f.path);
    END IF;
  END LOOP;
END $$;
