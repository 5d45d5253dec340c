-- The tax authority's bearer token is a credential of the PC that reports: it stays in that PC's
-- secure store and never travels in a row. A token an older build sent up goes with its column.
ALTER TABLE public.fbr_settings DROP COLUMN IF EXISTS auth_token;

-- The audit tab lists a business's rows newest first.
CREATE INDEX IF NOT EXISTS fbr_audit_logs_business_created_idx ON public.fbr_audit_logs (business_id, created_at);
