-- A PIN issued for a linked device pairs it at the level the device has when it pairs: a level
-- the owner gives the device after issuing the PIN is carried onto the PIN, so an older grant
-- never comes back with it. A PIN issued afterwards keeps the level it was issued with.
CREATE OR REPLACE FUNCTION public.tv_pins_follow_device_level() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  UPDATE public.device_link_pins p
     SET role = NEW.role, permission_level = NEW.permission_level
   WHERE p.target_session_id = NEW.id AND p.is_used IS NOT TRUE;
  RETURN NEW;
END $$;
REVOKE ALL ON FUNCTION public.tv_pins_follow_device_level() FROM PUBLIC;

DROP TRIGGER IF EXISTS device_sessions_level_to_pins ON public.device_sessions;
CREATE TRIGGER device_sessions_level_to_pins
  AFTER UPDATE OF role, permission_level ON public.device_sessions
  FOR EACH ROW
  WHEN (OLD.role IS DISTINCT FROM NEW.role OR OLD.permission_level IS DISTINCT FROM NEW.permission_level)
  EXECUTE FUNCTION public.tv_pins_follow_device_level();
