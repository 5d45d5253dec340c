-- A stopped roster entry stays stopped whatever its PINs: the stop is kept per entry, so a PIN
-- renewed after the counter spent the last one is issued blocked. A counter belongs to the entry
-- whose PIN paired it last: one re-paired with another cashier's PIN is that cashier's, and the
-- first entry's stop or removal no longer reaches it. The calls on one entry's PINs run one at a
-- time, so two renewals at once leave one valid PIN.

SET LOCAL search_path = "$user", public, extensions;

-- Only the cashier procedures, running as the table's owner, read and write it.
CREATE TABLE IF NOT EXISTS public.cashier_access_stops (
  business_id text NOT NULL REFERENCES public.businesses (id) ON DELETE CASCADE,
  cashier_id  text NOT NULL,
  stopped_at  timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (business_id, cashier_id)
);
ALTER TABLE public.cashier_access_stops ENABLE ROW LEVEL SECURITY;
REVOKE ALL ON public.cashier_access_stops FROM PUBLIC, anon, authenticated;

-- Entries stopped before the stop was kept are known by their blocked unspent PINs.
INSERT INTO public.cashier_access_stops (business_id, cashier_id)
SELECT DISTINCT p.business_id, p.cashier_id FROM public.device_link_pins p
  JOIN public.businesses b ON b.id = p.business_id
 WHERE p.cashier_id IS NOT NULL AND p.is_blocked AND p.is_used IS NOT TRUE
ON CONFLICT DO NOTHING;

-- When a PIN paired, so a device's latest pairing can be told; PINs spent earlier have none and
-- count as older than any that has.
ALTER TABLE public.device_link_pins ADD COLUMN IF NOT EXISTS used_at timestamptz;
CREATE OR REPLACE FUNCTION public.tv_stamp_pin_use() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  NEW.used_at := clock_timestamp();
  RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS device_link_pins_used_at ON public.device_link_pins;
CREATE TRIGGER device_link_pins_used_at BEFORE UPDATE OF is_used ON public.device_link_pins
  FOR EACH ROW WHEN (NEW.is_used AND OLD.is_used IS NOT TRUE) EXECUTE FUNCTION public.tv_stamp_pin_use();

-- Holds the entry's PINs until the caller's transaction ends.
CREATE OR REPLACE FUNCTION public.tv_lock_cashier_pins(p_business_id text, p_cashier_id text)
RETURNS void
LANGUAGE sql SET search_path = public, pg_temp AS $$
  SELECT pg_advisory_xact_lock(hashtextextended('cashier pins ' || p_business_id || ' ' || p_cashier_id, 0))
$$;
REVOKE ALL ON FUNCTION public.tv_lock_cashier_pins(text, text) FROM PUBLIC;

-- The cashier device rows of a roster entry: those its PIN paired last, the one the entry is
-- bound to, and (as before PINs carried the entry's id) the pairing-free rows named after the
-- cashier; never a row another entry's PIN paired last, nor one of another role.
CREATE OR REPLACE FUNCTION public.tv_cashier_device_ids(p_business_id text, p_cashier_id text, p_cashier_name text,
                                                        p_session_id text)
RETURNS SETOF uuid
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  WITH latest AS (
    SELECT DISTINCT ON (p.paired_session_id) p.paired_session_id AS session_id, p.cashier_id
      FROM public.device_link_pins p
     WHERE p.business_id = p_business_id AND p.is_used AND p.paired_session_id IS NOT NULL
     ORDER BY p.paired_session_id, p.used_at DESC NULLS LAST, p.created_at DESC NULLS LAST)
  SELECT d.id FROM public.device_sessions d
    LEFT JOIN latest l ON l.session_id = d.id
   WHERE d.business_id = p_business_id
     AND lower(coalesce(d.role, '')) = 'cashier'
     AND (l.cashier_id IS NULL OR l.cashier_id = p_cashier_id)
     AND (l.cashier_id = p_cashier_id
          OR d.id::text = trim(coalesce(p_session_id, ''))
          OR (nullif(lower(trim(coalesce(p_cashier_name, ''))), '') = lower(trim(coalesce(d.device_name, '')))
              AND coalesce(d.device_fingerprint, '') NOT LIKE 'PIN:%'))
$$;
REVOKE ALL ON FUNCTION public.tv_cashier_device_ids(text, text, text, text) FROM PUBLIC;

---------------------------------------------------------------------------------------------------
-- A new lifetime PIN for a roster entry, and the entry's earlier unspent PINs withdrawn, in one
-- step: a failed issue leaves the old PIN as it was. The new PIN is drawn while the old ones
-- still count as taken, so a renewed PIN never has the old digits; a stopped entry's PIN is
-- issued blocked.
CREATE OR REPLACE FUNCTION public.issue_cashier_pairing_pin(p_business_id text, p_cashier_id text, p_device_label text,
                                                            p_cashier_slot text DEFAULT NULL)
RETURNS json
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, extensions, pg_temp AS $$
DECLARE
  v_id text := public.tv_owners_cashier_id(p_business_id, p_cashier_id);
  v_issued json;
  v_blocked boolean;
BEGIN
  PERFORM public.tv_lock_cashier_pins(p_business_id, v_id);
  SELECT EXISTS (SELECT 1 FROM public.cashier_access_stops s WHERE s.business_id = p_business_id AND s.cashier_id = v_id)
      OR EXISTS (SELECT 1 FROM public.device_link_pins p
                  WHERE p.business_id = p_business_id AND p.cashier_id = v_id AND p.is_used IS NOT TRUE AND p.is_blocked)
    INTO v_blocked;
  v_issued := public.issue_device_pairing_pin(p_business_id, coalesce(nullif(trim(coalesce(p_device_label, '')), ''), 'POS Cashier'),
                                              'cashier', 5, NULL, v_id, p_cashier_slot);
  DELETE FROM public.device_link_pins p
   WHERE p.business_id = p_business_id AND p.cashier_id = v_id AND p.is_used IS NOT TRUE
     AND p.id <> (v_issued ->> 'id')::uuid;
  IF v_blocked THEN
    UPDATE public.device_link_pins SET is_blocked = true WHERE id = (v_issued ->> 'id')::uuid;
  END IF;
  RETURN json_build_object('pin', v_issued ->> 'pin');
END $$;

-- Withdraws a roster entry's unspent PINs; answers how many went.
CREATE OR REPLACE FUNCTION public.revoke_cashier_pairing_pins(p_business_id text, p_cashier_id text)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, extensions, pg_temp AS $$
DECLARE
  v_id text := public.tv_owners_cashier_id(p_business_id, p_cashier_id);
  v_count integer;
BEGIN
  PERFORM public.tv_lock_cashier_pins(p_business_id, v_id);
  DELETE FROM public.device_link_pins p
   WHERE p.business_id = p_business_id AND p.cashier_id = v_id AND p.is_used IS NOT TRUE;
  GET DIAGNOSTICS v_count = ROW_COUNT;
  RETURN v_count;
END $$;

-- Stops or resumes a roster entry: the stop kept (or cleared), its cashier devices switched off
-- or on, and its unspent PINs blocked or unblocked (a blocked PIN is still told apart at pairing,
-- and pairs again once resumed). Answers how many PINs and devices changed.
CREATE OR REPLACE FUNCTION public.set_cashier_access(p_business_id text, p_cashier_id text, p_enabled boolean,
                                                     p_cashier_name text DEFAULT NULL, p_session_id text DEFAULT NULL)
RETURNS json
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, extensions, pg_temp AS $$
DECLARE
  v_id text := public.tv_owners_cashier_id(p_business_id, p_cashier_id);
  v_enabled boolean := coalesce(p_enabled, false);
  v_pins integer;
  v_devices integer;
BEGIN
  PERFORM public.tv_lock_cashier_pins(p_business_id, v_id);
  IF v_enabled THEN
    DELETE FROM public.cashier_access_stops s WHERE s.business_id = p_business_id AND s.cashier_id = v_id;
  ELSE
    INSERT INTO public.cashier_access_stops (business_id, cashier_id) VALUES (p_business_id, v_id)
    ON CONFLICT (business_id, cashier_id) DO UPDATE SET stopped_at = now();
  END IF;
  UPDATE public.device_link_pins p SET is_blocked = NOT v_enabled
   WHERE p.business_id = p_business_id AND p.cashier_id = v_id AND p.is_used IS NOT TRUE;
  GET DIAGNOSTICS v_pins = ROW_COUNT;
  UPDATE public.device_sessions d SET is_active = v_enabled
   WHERE d.id IN (SELECT public.tv_cashier_device_ids(p_business_id, v_id, p_cashier_name, p_session_id));
  GET DIAGNOSTICS v_devices = ROW_COUNT;
  RETURN json_build_object('pins', v_pins, 'devices', v_devices);
END $$;

-- Removes a roster entry's access: its cashier devices (their credentials end with their rows),
-- every PIN it was issued and its stop. Answers the removed device ids and how many PINs went.
CREATE OR REPLACE FUNCTION public.remove_cashier_access(p_business_id text, p_cashier_id text, p_cashier_name text DEFAULT NULL,
                                                        p_session_id text DEFAULT NULL)
RETURNS json
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, extensions, pg_temp AS $$
DECLARE
  v_id text := public.tv_owners_cashier_id(p_business_id, p_cashier_id);
  v_devices json;
  v_pins integer;
BEGIN
  PERFORM public.tv_lock_cashier_pins(p_business_id, v_id);
  WITH gone AS (
    DELETE FROM public.device_sessions d
     WHERE d.id IN (SELECT public.tv_cashier_device_ids(p_business_id, v_id, p_cashier_name, p_session_id))
    RETURNING d.id)
  SELECT coalesce(json_agg(id::text), '[]'::json) INTO v_devices FROM gone;
  DELETE FROM public.device_link_pins p WHERE p.business_id = p_business_id AND p.cashier_id = v_id;
  GET DIAGNOSTICS v_pins = ROW_COUNT;
  DELETE FROM public.cashier_access_stops s WHERE s.business_id = p_business_id AND s.cashier_id = v_id;
  RETURN json_build_object('devices', v_devices, 'pins', v_pins);
END $$;
