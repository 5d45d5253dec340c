-- Amounts are kept to the paisa, as the app's Money keeps them: numeric(14,2) rather than double
-- precision, so a sum of lines is exact and 0.1 + 0.2 comes back as 0.30. Quantities, unit
-- multipliers, rates and per cents stay double precision: they may be fractional.
--
-- Every stored value is kept, rounded half away from zero to the paisa. A value that
-- numeric(14,2) cannot hold (infinite, or 10^12 rupees and more) is copied whole into
-- tv_amounts_beyond_range first, and its column then holds NULL (0 where the column takes no NULL).
CREATE TABLE IF NOT EXISTS public.tv_amounts_beyond_range (
  table_name  text             NOT NULL,
  row_id      text             NOT NULL,
  column_name text             NOT NULL,
  stored      double precision NOT NULL,
  kept_at     timestamptz      NOT NULL DEFAULT now(),
  PRIMARY KEY (table_name, row_id, column_name)
);
REVOKE ALL ON public.tv_amounts_beyond_range FROM PUBLIC;

DO $$
DECLARE
  money constant text[][] := ARRAY[
    ['customers', 'credit_limit'], ['customers', 'cached_balance'],
    ['suppliers', 'cached_balance'],
    ['transactions', 'amount'],
    ['cash_entries', 'amount'],
    ['expense_entries', 'amount'],
    ['expenses', 'amount'],
    ['products', 'purchase_price'], ['products', 'selling_price'], ['products', 'wholesale_price'], ['products', 'special_price'],
    ['stock_movements', 'unit_cost'],
    ['staff_accounts', 'salary'],
    ['invoices', 'total_amount'], ['invoices', 'discount'], ['invoices', 'tax_amount'], ['invoices', 'paid_amount'],
    ['invoices', 'received_amount'], ['invoices', 'change_amount'], ['invoices', 'other_charges'],
    ['invoice_items', 'discount_amount'], ['invoice_items', 'tax_amount'], ['invoice_items', 'unit_price'], ['invoice_items', 'total_price'],
    ['installments', 'total_amount'], ['installments', 'amount_per_installment'],
    ['installment_payments', 'amount_paid'],
    ['reminders', 'amount'],
    ['bank_accounts', 'cached_balance'],
    ['vouchers', 'subtotal'], ['vouchers', 'discount'], ['vouchers', 'tax_amount'], ['vouchers', 'total_amount'],
    ['vouchers', 'paid_amount'], ['vouchers', 'remaining_balance'],
    ['voucher_items', 'rate'], ['voucher_items', 'tax_amount'], ['voucher_items', 'total_amount'],
    ['voucher_entries', 'debit'], ['voucher_entries', 'credit'],
    ['pos_held_bills', 'discount'], ['pos_held_bills', 'tax_amount'], ['pos_held_bills', 'other_charges'], ['pos_held_bills', 'total_amount'],
    ['pos_shifts', 'opening_cash'], ['pos_shifts', 'cash_sales'], ['pos_shifts', 'card_sales'], ['pos_shifts', 'online_sales'],
    ['pos_shifts', 'credit_sales'], ['pos_shifts', 'returns_total'], ['pos_shifts', 'cash_in_drops'], ['pos_shifts', 'cash_out_drops'],
    ['pos_shifts', 'expected_cash'], ['pos_shifts', 'closing_cash'], ['pos_shifts', 'cash_difference'],
    ['referrals', 'reward_amount'],
    ['wallet_transactions', 'amount']];
  tables text[];
  t text;
  c text;
  fits text;
  changes text[];
  i int;
BEGIN
  -- A value is rounded from its shortest decimal text, as Money reads a stored REAL: 1.0049999999999997
  -- is 1.00 here too (the plain cast keeps 15 digits, 1.00500000000000, which would make it 1.01).
  PERFORM set_config('extra_float_digits', '1', true);
  SELECT array_agg(DISTINCT money[k][1]) INTO tables FROM generate_subscripts(money, 1) k;
  FOREACH t IN ARRAY tables LOOP
    changes := ARRAY[]::text[];
    FOR i IN 1 .. array_length(money, 1) LOOP
      CONTINUE WHEN money[i][1] <> t;
      c := money[i][2];
      CONTINUE WHEN (SELECT data_type FROM information_schema.columns
                      WHERE table_schema = 'public' AND table_name = t AND column_name = c) IS DISTINCT FROM 'double precision';
      -- What numeric(14,2) holds once rounded to the paisa.
      fits := format('(abs(%1$I) < 999999999999.995 OR %1$I = ''NaN'')', c);
      EXECUTE format('INSERT INTO public.tv_amounts_beyond_range (table_name, row_id, column_name, stored) '
                     'SELECT %L, id::text, %L, %I FROM public.%I WHERE %I IS NOT NULL AND NOT %s ON CONFLICT DO NOTHING',
                     t, c, c, t, c, fits);
      changes := changes || format('ALTER COLUMN %1$I TYPE numeric(14,2) USING CASE WHEN %2$s THEN round(%1$I::text::numeric, 2) ELSE %3$s END',
                                   c, fits, CASE WHEN (SELECT is_nullable FROM information_schema.columns
                                                  WHERE table_schema = 'public' AND table_name = t AND column_name = c) = 'NO'
                                           THEN '0' ELSE 'NULL' END);
    END LOOP;
    -- One rewrite of each table for all of its amounts.
    IF array_length(changes, 1) > 0 THEN
      EXECUTE format('ALTER TABLE public.%I ', t) || array_to_string(changes, ', ');
    END IF;
  END LOOP;
END $$;
