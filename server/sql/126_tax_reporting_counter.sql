-- A bill names the counter that reported it to the tax authority: its device row's id and the
-- name the shop gave that device. Both belong to the bill's answer: only a reporting counter or
-- the owner sets them. A linked counter never names itself: the server writes its device row in,
-- so no counter can put another's name on a bill. The owner's sessions carry no device row; their
-- PC's own values are kept. A bill waiting for its answer names no one.

ALTER TABLE public.invoices ADD COLUMN IF NOT EXISTS fbr_reported_by text;
ALTER TABLE public.invoices ADD COLUMN IF NOT EXISTS fbr_reported_by_device text;

-- A resent bill (a sync upsert) is checked against the row the server holds, as an update is: a
-- counter that edits a bill another reported, its answer untouched, is not refused for it.
CREATE OR REPLACE FUNCTION public.tv_guard_tax_status() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_device uuid := public.tv_device_session_id();
  v_old public.invoices;
  v_held boolean := TG_OP = 'UPDATE';
BEGIN
  IF v_held THEN
    v_old := OLD;
  ELSE
    SELECT * INTO v_old FROM public.invoices i WHERE i.id = NEW.id;
    v_held := FOUND;
  END IF;
  IF v_held THEN
    -- The name follows the device: a counter holding an older name of it changes nothing. A
    -- name without a device row (the owner's PC) is the answer itself.
    IF NEW.fbr_reported_by_device IS NOT NULL AND NEW.fbr_reported_by_device = v_old.fbr_reported_by_device THEN
      NEW.fbr_reported_by := v_old.fbr_reported_by;
    END IF;
    IF (NEW.fbr_status, NEW.fbr_invoice_number, NEW.fbr_qr_code, NEW.fbr_pos_id, NEW.fbr_reported_by_device, NEW.fbr_reported_by)
       IS NOT DISTINCT FROM (v_old.fbr_status, v_old.fbr_invoice_number, v_old.fbr_qr_code, v_old.fbr_pos_id,
                             v_old.fbr_reported_by_device, v_old.fbr_reported_by) THEN
      RETURN NEW;
    END IF;
  ELSIF lower(trim(coalesce(NEW.fbr_status, ''))) <> 'accepted'
        AND nullif(trim(coalesce(NEW.fbr_invoice_number, '')), '') IS NULL
        AND nullif(trim(coalesce(NEW.fbr_qr_code, '')), '') IS NULL
        AND nullif(trim(coalesce(NEW.fbr_reported_by, '')), '') IS NULL
        AND nullif(trim(coalesce(NEW.fbr_reported_by_device, '')), '') IS NULL THEN
    RETURN NEW;
  END IF;
  IF NOT public.tv_reports_tax(NEW.business_id) THEN
    RAISE EXCEPTION 'Only the counter that reports to FBR sets a bill''s FBR status and number'
      USING ERRCODE = '42501', DETAIL = format('invoices %s', NEW.id);
  END IF;
  IF v_device IS NOT NULL THEN
    IF lower(trim(coalesce(NEW.fbr_status, ''))) IN ('', 'pending_upload') THEN
      NEW.fbr_reported_by := NULL;
      NEW.fbr_reported_by_device := NULL;
    ELSE
      NEW.fbr_reported_by_device := v_device::text;
      NEW.fbr_reported_by := (SELECT d.device_name FROM public.device_sessions d WHERE d.id = v_device);
    END IF;
  END IF;
  RETURN NEW;
END $$;
REVOKE ALL ON FUNCTION public.tv_guard_tax_status() FROM PUBLIC;
