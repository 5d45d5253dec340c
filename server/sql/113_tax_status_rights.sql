-- A bill's tax-authority answer (its status, the authority's number and QR, the POS id it was
-- reported under) is written only by a counter that reports, or by the owner. A PC reports when
-- it holds the business's bearer token, which never leaves its secure store; what the server
-- sees is the save that proves it: the profile activated there (its POS id given, production
-- authorised) or a connection test passed there. The profile keeps every counter that proved it
-- since the POS id was given (a shop may report from more than one counter, and a bill one of
-- them reported must never be refused); a new POS id starts the list again. No client sets it.
-- Any counter stores a bill waiting for its answer.

ALTER TABLE public.fbr_settings ADD COLUMN IF NOT EXISTS reporting_device_ids uuid[] NOT NULL DEFAULT '{}';

CREATE OR REPLACE FUNCTION public.tv_keep_reporting_devices() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_device uuid := public.tv_device_session_id();
  v_kept uuid[] := CASE WHEN TG_OP = 'UPDATE' THEN OLD.reporting_device_ids ELSE '{}' END;
BEGIN
  IF nullif(trim(coalesce(NEW.pos_id, '')), '') IS NULL THEN
    NEW.reporting_device_ids := v_kept;
    RETURN NEW;
  END IF;
  IF TG_OP = 'UPDATE' AND NEW.pos_id IS DISTINCT FROM OLD.pos_id THEN
    v_kept := '{}';
  END IF;
  IF v_device IS NOT NULL AND NOT v_device = ANY (v_kept) THEN
    IF TG_OP = 'INSERT' THEN
      v_kept := v_kept || v_device;
    ELSIF NEW.pos_id IS DISTINCT FROM OLD.pos_id
          OR (NEW.is_production_authorized IS TRUE AND OLD.is_production_authorized IS NOT TRUE)
          -- A later test only: a counter saving a profile it holds from before proves nothing.
          OR NEW.sandbox_tested_at > coalesce(OLD.sandbox_tested_at, '') THEN
      v_kept := v_kept || v_device;
    END IF;
  END IF;
  NEW.reporting_device_ids := v_kept;
  RETURN NEW;
END $$;
REVOKE ALL ON FUNCTION public.tv_keep_reporting_devices() FROM PUBLIC;
DROP TRIGGER IF EXISTS tv_keep_reporting_devices ON public.fbr_settings;
CREATE TRIGGER tv_keep_reporting_devices BEFORE INSERT OR UPDATE ON public.fbr_settings
  FOR EACH ROW EXECUTE FUNCTION public.tv_keep_reporting_devices();

-- The owner's sessions, and the counters the business's profile names as reporting. It reads the
-- profile as the caller: a shop's rows are never read under the server's own role.
CREATE OR REPLACE FUNCTION public.tv_reports_tax(p_business_id text) RETURNS boolean
LANGUAGE sql STABLE SET search_path = public, auth AS $$
  SELECT public.tv_device_session_id() IS NULL
      OR EXISTS (SELECT 1 FROM public.fbr_settings s
                  WHERE s.business_id = p_business_id AND public.tv_device_session_id() = ANY (s.reporting_device_ids))
$$;
REVOKE ALL ON FUNCTION public.tv_reports_tax(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_reports_tax(text) TO authenticated;

-- Another counter stores a bill without the authority's answer (waiting, or refused as the
-- authority said at the sale) and never changes the answer columns afterwards; the same row
-- sent again unchanged passes.
CREATE OR REPLACE FUNCTION public.tv_guard_tax_status() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    IF lower(trim(coalesce(NEW.fbr_status, ''))) <> 'accepted'
       AND nullif(trim(coalesce(NEW.fbr_invoice_number, '')), '') IS NULL
       AND nullif(trim(coalesce(NEW.fbr_qr_code, '')), '') IS NULL THEN
      RETURN NEW;
    END IF;
  ELSIF (NEW.fbr_status, NEW.fbr_invoice_number, NEW.fbr_qr_code, NEW.fbr_pos_id)
        IS NOT DISTINCT FROM (OLD.fbr_status, OLD.fbr_invoice_number, OLD.fbr_qr_code, OLD.fbr_pos_id) THEN
    RETURN NEW;
  END IF;
  IF public.tv_reports_tax(NEW.business_id) THEN
    RETURN NEW;
  END IF;
  RAISE EXCEPTION 'Only the counter that reports to FBR sets a bill''s FBR status and number'
    USING ERRCODE = '42501', DETAIL = format('invoices %s', NEW.id);
END $$;
REVOKE ALL ON FUNCTION public.tv_guard_tax_status() FROM PUBLIC;
DROP TRIGGER IF EXISTS tv_guard_tax_status ON public.invoices;
CREATE TRIGGER tv_guard_tax_status BEFORE INSERT OR UPDATE ON public.invoices
  FOR EACH ROW EXECUTE FUNCTION public.tv_guard_tax_status();
