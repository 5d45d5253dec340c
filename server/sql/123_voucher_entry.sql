-- A voucher that books a typed cash-book or ledger entry names the entry: the entry's edit or
-- delete finds its voucher by id, on any counter.
ALTER TABLE public.vouchers ADD COLUMN IF NOT EXISTS entry_id text;
CREATE INDEX IF NOT EXISTS vouchers_entry_id_idx ON public.vouchers (entry_id) WHERE entry_id IS NOT NULL;
