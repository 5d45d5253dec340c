-- The cashier roster keeps no PIN digits (every device of the shop reads it), so the owner names
-- a cashier's PINs and devices by the roster entry's id: the id the PIN carries into the grant
-- (cashier_id), and the devices those PINs paired. Only the owner's own sessions may call these;
-- a device's credential, a cashier's included, is refused.

SET LOCAL search_path = "$user", public, extensions;
CREATE INDEX IF NOT EXISTS device_link_pins_cashier ON public.device_link_pins (business_id, cashier_id) WHERE cashier_id IS NOT NULL;

---------------------------------------------------------------------------------------------------
-- The roster entry id as issuing stores it; refuses a caller who is not the business's owner on
-- a session of their own, and a blank id.
CREATE OR REPLACE FUNCTION public.tv_owners_cashier_id(p_business_id text, p_cashier_id text)
RETURNS text
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  v_id text := left(nullif(trim(coalesce(p_cashier_id, '')), ''), 100);
BEGIN
  IF auth.uid() IS NULL OR public.tv_is_device() THEN
    RAISE EXCEPTION 'Only the owner administers cashier PINs' USING ERRCODE = '42501';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM public.businesses b WHERE b.id = p_business_id AND b.owner_id = auth.uid()::text) THEN
    RAISE EXCEPTION 'Not your business' USING ERRCODE = '42501';
  END IF;
  IF v_id IS NULL THEN
    RAISE EXCEPTION 'No cashier named' USING ERRCODE = '22023';
  END IF;
  RETURN v_id;
END $$;
REVOKE ALL ON FUNCTION public.tv_owners_cashier_id(text, text) FROM PUBLIC;

-- The cashier device rows of a roster entry: those its PINs paired, the one the entry is bound
-- to, and (as before PINs carried the entry's id) the pairing-free rows named after the cashier.
-- Only rows of the role cashier: an id the roster names never reaches the owner's or a
-- manager's device.
CREATE OR REPLACE FUNCTION public.tv_cashier_device_ids(p_business_id text, p_cashier_id text, p_cashier_name text,
                                                        p_session_id text)
RETURNS SETOF uuid
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
  SELECT d.id FROM public.device_sessions d
   WHERE d.business_id = p_business_id
     AND lower(coalesce(d.role, '')) = 'cashier'
     AND (d.id IN (SELECT p.paired_session_id FROM public.device_link_pins p
                    WHERE p.business_id = p_business_id AND p.cashier_id = p_cashier_id AND p.paired_session_id IS NOT NULL)
          OR d.id::text = trim(coalesce(p_session_id, ''))
          OR (nullif(lower(trim(coalesce(p_cashier_name, ''))), '') = lower(trim(coalesce(d.device_name, '')))
              AND coalesce(d.device_fingerprint, '') NOT LIKE 'PIN:%'))
$$;
REVOKE ALL ON FUNCTION public.tv_cashier_device_ids(text, text, text, text) FROM PUBLIC;

---------------------------------------------------------------------------------------------------
-- A new lifetime PIN for a roster entry, and the entry's earlier unspent PINs withdrawn, in one
-- step: a failed issue leaves the old PIN as it was. The new PIN is drawn while the old ones
-- still count as taken, so a renewed PIN never has the old digits; a stopped cashier's renewed
-- PIN stays stopped.
CREATE OR REPLACE FUNCTION public.issue_cashier_pairing_pin(p_business_id text, p_cashier_id text, p_device_label text,
                                                            p_cashier_slot text DEFAULT NULL)
RETURNS json
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, extensions, pg_temp AS $$
DECLARE
  v_id text := public.tv_owners_cashier_id(p_business_id, p_cashier_id);
  v_issued json;
  v_blocked boolean;
BEGIN
  SELECT bool_or(p.is_blocked) INTO v_blocked FROM public.device_link_pins p
   WHERE p.business_id = p_business_id AND p.cashier_id = v_id AND p.is_used IS NOT TRUE;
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
REVOKE ALL ON FUNCTION public.issue_cashier_pairing_pin(text, text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.issue_cashier_pairing_pin(text, text, text, text) TO authenticated;

-- Withdraws a roster entry's unspent PINs; answers how many went.
CREATE OR REPLACE FUNCTION public.revoke_cashier_pairing_pins(p_business_id text, p_cashier_id text)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, extensions, pg_temp AS $$
DECLARE
  v_id text := public.tv_owners_cashier_id(p_business_id, p_cashier_id);
  v_count integer;
BEGIN
  DELETE FROM public.device_link_pins p
   WHERE p.business_id = p_business_id AND p.cashier_id = v_id AND p.is_used IS NOT TRUE;
  GET DIAGNOSTICS v_count = ROW_COUNT;
  RETURN v_count;
END $$;
REVOKE ALL ON FUNCTION public.revoke_cashier_pairing_pins(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.revoke_cashier_pairing_pins(text, text) TO authenticated;

-- Stops or resumes a roster entry: its cashier devices switched off or on, and its unspent PINs
-- blocked or unblocked (a blocked PIN is still told apart at pairing, and pairs again once
-- resumed). Answers how many PINs and devices changed.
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
  UPDATE public.device_link_pins p SET is_blocked = NOT v_enabled
   WHERE p.business_id = p_business_id AND p.cashier_id = v_id AND p.is_used IS NOT TRUE;
  GET DIAGNOSTICS v_pins = ROW_COUNT;
  UPDATE public.device_sessions d SET is_active = v_enabled
   WHERE d.id IN (SELECT public.tv_cashier_device_ids(p_business_id, v_id, p_cashier_name, p_session_id));
  GET DIAGNOSTICS v_devices = ROW_COUNT;
  RETURN json_build_object('pins', v_pins, 'devices', v_devices);
END $$;
REVOKE ALL ON FUNCTION public.set_cashier_access(text, text, boolean, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.set_cashier_access(text, text, boolean, text, text) TO authenticated;

-- Removes a roster entry's access: its cashier devices (their credentials end with their rows)
-- and every PIN it was issued. Answers the removed device ids and how many PINs went.
CREATE OR REPLACE FUNCTION public.remove_cashier_access(p_business_id text, p_cashier_id text, p_cashier_name text DEFAULT NULL,
                                                        p_session_id text DEFAULT NULL)
RETURNS json
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, extensions, pg_temp AS $$
DECLARE
  v_id text := public.tv_owners_cashier_id(p_business_id, p_cashier_id);
  v_devices json;
  v_pins integer;
BEGIN
  WITH gone AS (
    DELETE FROM public.device_sessions d
     WHERE d.id IN (SELECT public.tv_cashier_device_ids(p_business_id, v_id, p_cashier_name, p_session_id))
    RETURNING d.id)
  SELECT coalesce(json_agg(id::text), '[]'::json) INTO v_devices FROM gone;
  DELETE FROM public.device_link_pins p WHERE p.business_id = p_business_id AND p.cashier_id = v_id;
  GET DIAGNOSTICS v_pins = ROW_COUNT;
  RETURN json_build_object('devices', v_devices, 'pins', v_pins);
END $$;
REVOKE ALL ON FUNCTION public.remove_cashier_access(text, text, text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.remove_cashier_access(text, text, text, text) TO authenticated;
