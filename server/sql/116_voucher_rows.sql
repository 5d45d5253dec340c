-- Vouchers travel between counters as rows: the columns a counter keeps of a voucher come along.
-- is_pos marks the sales voucher of a bill, whose stock the bill moved (a cancel elsewhere must not
-- move it again); updated_at is the counter's stamp of the voucher's last change (a cancel).
ALTER TABLE public.vouchers ADD COLUMN IF NOT EXISTS is_pos boolean DEFAULT false;
ALTER TABLE public.vouchers ADD COLUMN IF NOT EXISTS updated_at text;
