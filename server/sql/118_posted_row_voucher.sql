-- A ledger or cash-book row the books posted from a voucher names that voucher: a bill's delete,
-- return or payment change finds what it posted by id, and a figure tells a bill's entries from
-- those typed in by hand. Rows entered by hand, and older rows, have none.
ALTER TABLE public.transactions ADD COLUMN IF NOT EXISTS voucher_id text;
ALTER TABLE public.cash_entries ADD COLUMN IF NOT EXISTS voucher_id text;
CREATE INDEX IF NOT EXISTS transactions_voucher_id_idx ON public.transactions (voucher_id) WHERE voucher_id IS NOT NULL;
CREATE INDEX IF NOT EXISTS cash_entries_voucher_id_idx ON public.cash_entries (voucher_id) WHERE voucher_id IS NOT NULL;
