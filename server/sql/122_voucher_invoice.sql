-- A voucher a bill wrote (its sale, a payment marked on it) names the bill: the bill's delete
-- cancels exactly its own vouchers, found by id, on any counter.
ALTER TABLE public.vouchers ADD COLUMN IF NOT EXISTS invoice_id text;
CREATE INDEX IF NOT EXISTS vouchers_invoice_id_idx ON public.vouchers (invoice_id) WHERE invoice_id IS NOT NULL;
