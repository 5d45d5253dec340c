-- The write rights of a device, as before; the owner's own sessions (no device) are answered
-- where a rule asks, without a call into the device rows' function. The planner inlines
-- tv_device_may, so the owner's writes cost no function call of their own.

SET LOCAL search_path = "$user", public, extensions;

CREATE OR REPLACE FUNCTION public.tv_device_row_may(p_op text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, auth AS $$
DECLARE
  v_device uuid := public.tv_device_session_id();
  v_row public.device_sessions;
  v_cashier boolean;
  v_level integer;
BEGIN
  IF v_device IS NULL THEN
    RETURN true;
  END IF;
  SELECT * INTO v_row FROM public.device_sessions WHERE id = v_device;
  IF NOT FOUND OR v_row.is_active IS NOT TRUE THEN
    RETURN false;
  END IF;
  v_cashier := lower(coalesce(v_row.role, '')) = 'cashier';
  v_level := coalesce(v_row.permission_level, 1);
  RETURN CASE p_op
    WHEN 'add' THEN v_cashier OR v_level >= 2
    WHEN 'edit' THEN v_cashier OR v_level >= 3
    WHEN 'delete' THEN NOT v_cashier AND v_level >= 4
    ELSE false
  END;
END $$;
GRANT EXECUTE ON FUNCTION public.tv_device_row_may(text) TO authenticated;

CREATE OR REPLACE FUNCTION public.tv_device_may(p_op text) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT public.tv_device_session_id() IS NULL OR public.tv_device_row_may(p_op)
$$;
