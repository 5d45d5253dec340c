-- The server's own database role: a login that is no superuser and bypasses no row security,
-- owns the schema, and takes the caller's role ("anon" or "authenticated") for every request. It
-- takes those roles without inheriting their rights, so their policies never apply to the
-- server's own work. --init-db runs this after the schema files, every time, as a superuser,
-- with the role's name in the setting tv.server_role. Everything here may run again.

DO $$
DECLARE
  v_role name := current_setting('tv.server_role');
  v_existing pg_roles;
BEGIN
  IF v_role = current_user OR v_role IN ('anon', 'authenticated', 'public') OR v_role LIKE 'pg\_%' THEN
    RAISE EXCEPTION 'the server needs a role of its own, not "%"', v_role;
  END IF;
  SELECT * INTO v_existing FROM pg_roles WHERE rolname = v_role;
  IF NOT FOUND THEN
    EXECUTE format('CREATE ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS NOINHERIT', v_role);
  ELSIF v_existing.rolsuper OR v_existing.rolbypassrls THEN
    -- Taking those rights away could lock an operator out; the server gets a role of its own.
    RAISE EXCEPTION 'role "%" is a superuser or bypasses row security; name a role for the server alone', v_role;
  ELSE
    EXECUTE format('ALTER ROLE %I LOGIN NOINHERIT', v_role);
  END IF;
  IF EXISTS (SELECT 1 FROM unnest(ARRAY['anon', 'authenticated']) AS r(name)
              WHERE NOT pg_has_role(v_role, r.name, 'MEMBER')) THEN
    EXECUTE format('GRANT anon, authenticated TO %I', v_role);
  END IF;
  EXECUTE format('GRANT USAGE ON SCHEMA extensions TO %I', v_role);
  EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA extensions TO %I', v_role);
  EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I REVOKE EXECUTE ON FUNCTIONS FROM PUBLIC', v_role);
END $$;

-- The schemas and everything in them but extension members belong to the server's role.
DO $$
DECLARE
  v_role name := current_setting('tv.server_role');
  v_schemas regnamespace[] := ARRAY['public'::regnamespace, 'auth'::regnamespace, 'storage'::regnamespace, 'realtime'::regnamespace];
  o record;
BEGIN
  FOR o IN SELECT nspname FROM pg_namespace WHERE oid = ANY (v_schemas) LOOP
    EXECUTE format('ALTER SCHEMA %I OWNER TO %I', o.nspname, v_role);
  END LOOP;
  FOR o IN
    SELECT n.nspname, c.relname, c.relkind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE c.relnamespace = ANY (v_schemas)
       AND c.relkind IN ('r', 'p', 'v', 'm', 'S')
       AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid AND d.deptype = 'e')
       -- A sequence behind a serial column follows its table.
       AND NOT (c.relkind = 'S' AND EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass
                                              AND d.objid = c.oid AND d.deptype IN ('a', 'i')))
  LOOP
    EXECUTE format('ALTER %s %I.%I OWNER TO %I',
                   CASE o.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW' WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END,
                   o.nspname, o.relname, v_role);
  END LOOP;
  FOR o IN
    SELECT n.nspname, p.proname, pg_get_function_identity_arguments(p.oid) AS args
      FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
     WHERE p.pronamespace = ANY (v_schemas)
       AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e')
  LOOP
    EXECUTE format('ALTER ROUTINE %I.%I(%s) OWNER TO %I', o.nspname, o.proname, o.args, v_role);
  END LOOP;
  FOR o IN
    SELECT n.nspname, t.typname FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
     WHERE t.typnamespace = ANY (v_schemas) AND t.typtype IN ('e', 'd')
       AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_type'::regclass AND d.objid = t.oid AND d.deptype = 'e')
  LOOP
    EXECUTE format('ALTER TYPE %I.%I OWNER TO %I', o.nspname, o.typname, v_role);
  END LOOP;
END $$;

-- Row security is on and forced on every table of "public", so the owner itself passes through
-- the policies. The server's role has a policy of its own on every table but the shop records:
-- its own work (sign-in, pairing, the access rules' lookups, lifecycle bookkeeping) reads those
-- tables, while shop records are only ever read as the caller. A query that forgot to take the
-- caller's role therefore finds no shop's rows at all.
DO $$
DECLARE
  v_role name := current_setting('tv.server_role');
  t text;
BEGIN
  FOR t IN SELECT relname FROM pg_class WHERE relnamespace = 'public'::regnamespace AND relkind IN ('r', 'p') ORDER BY relname LOOP
    EXECUTE format('ALTER TABLE public.%I ENABLE ROW LEVEL SECURITY', t);
    EXECUTE format('ALTER TABLE public.%I FORCE ROW LEVEL SECURITY', t);
    IF EXISTS (SELECT 1 FROM pg_policy WHERE polrelid = format('public.%I', t)::regclass AND polname = 'tv_server_role') THEN
      EXECUTE format('DROP POLICY tv_server_role ON public.%I', t);
    END IF;
    IF EXISTS (SELECT 1 FROM pg_policy WHERE polrelid = format('public.%I', t)::regclass AND polname = 'tv_row_reader') THEN
      EXECUTE format('DROP POLICY tv_row_reader ON public.%I', t);
    END IF;
    IF t NOT IN (SELECT public.tv_shop_tables()) THEN
      EXECUTE format('CREATE POLICY tv_server_role ON public.%I FOR ALL TO %I USING (true) WITH CHECK (true)', t, v_role);
    ELSE
      -- The realtime reader's connection (and no other) reads shop rows to deliver their changes.
      EXECUTE format('CREATE POLICY tv_row_reader ON public.%I FOR SELECT TO %I USING (current_setting(''tv.row_reader'', true) = ''on'')',
                     t, v_role);
    END IF;
  END LOOP;
END $$;
