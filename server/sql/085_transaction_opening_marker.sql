-- A party's opening balance entry carries a flag the application sets, so that what a user types
-- in the notes never makes an entry an opening balance. Older rows stay unflagged.
ALTER TABLE public.transactions ADD COLUMN IF NOT EXISTS is_opening_balance boolean NOT NULL DEFAULT false;
