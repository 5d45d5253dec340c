-- The book rules the backend keeps whatever a client sends. A voucher and its lines, a bill and its
-- lines, reach it in separate requests (one request a table, in batches), so each rule is one that
-- holds after every request, in the order the counters send them.

-- Vouchers carry the debit and credit totals of their lines, which a posted voucher balances (a
-- draft is work in progress, as on the counter). The lines stored for a voucher never come to more
-- than its totals, whichever of them arrives first: a line that would take them past is refused,
-- and so is a voucher whose totals are below the lines already stored (lines that came before
-- their voucher are kept until it arrives). A voucher sent without totals declares no lines (0).
-- Vouchers stored before the totals were kept have none (NULL): their lines are not checked
-- against them. A voucher once given totals keeps some.
ALTER TABLE public.vouchers ADD COLUMN IF NOT EXISTS total_debit numeric(14,2);
ALTER TABLE public.vouchers ADD COLUMN IF NOT EXISTS total_credit numeric(14,2);
ALTER TABLE public.vouchers ALTER COLUMN total_debit SET DEFAULT 0, ALTER COLUMN total_credit SET DEFAULT 0;
ALTER TABLE public.vouchers ADD CONSTRAINT vouchers_debits_equal_credits
  CHECK (lower(status) = 'draft' OR total_debit = total_credit);
CREATE INDEX IF NOT EXISTS voucher_entries_voucher_id_idx ON public.voucher_entries (business_id, voucher_id);

-- The voucher's lines against its totals; both sides lock the voucher first, so two requests for
-- the same voucher are checked one after the other. Runs as the caller, who sees their own rows.
CREATE OR REPLACE FUNCTION public.tv_voucher_lines_within_totals(p_business text, p_voucher text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v record;
  debits numeric;
  credits numeric;
BEGIN
  PERFORM pg_advisory_xact_lock(hashtextextended('voucher lines ' || p_business || ' ' || p_voucher, 0));
  SELECT voucher_number, total_debit, total_credit INTO v FROM public.vouchers WHERE id = p_voucher AND business_id = p_business;
  IF NOT FOUND OR v.total_debit IS NULL OR v.total_credit IS NULL THEN
    RETURN;
  END IF;
  SELECT coalesce(sum(debit), 0), coalesce(sum(credit), 0) INTO debits, credits
    FROM public.voucher_entries WHERE voucher_id = p_voucher AND business_id = p_business;
  IF debits > v.total_debit OR credits > v.total_credit THEN
    RAISE EXCEPTION USING ERRCODE = 'check_violation',
      MESSAGE = format('The lines of voucher %s come to debit %s and credit %s, past its totals of debit %s and credit %s',
                       v.voucher_number, debits, credits, v.total_debit, v.total_credit);
  END IF;
END $$;
REVOKE ALL ON FUNCTION public.tv_voucher_lines_within_totals(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION public.tv_voucher_lines_within_totals(text, text) TO authenticated;

CREATE OR REPLACE FUNCTION public.tv_voucher_totals_hold_lines() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.total_debit IS NULL OR NEW.total_credit IS NULL THEN
    IF TG_OP = 'INSERT' OR OLD.total_debit IS NOT NULL OR OLD.total_credit IS NOT NULL THEN
      RAISE EXCEPTION USING ERRCODE = 'check_violation',
        MESSAGE = format('Voucher %s carries no debit or credit total', NEW.voucher_number);
    END IF;
    RETURN NULL;
  END IF;
  PERFORM public.tv_voucher_lines_within_totals(NEW.business_id, NEW.id);
  RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS vouchers_totals_hold_lines ON public.vouchers;
CREATE TRIGGER vouchers_totals_hold_lines AFTER INSERT OR UPDATE ON public.vouchers
  FOR EACH ROW EXECUTE FUNCTION public.tv_voucher_totals_hold_lines();

-- After the row is written: an upsert of a line already stored replaces it, so it counts once.
CREATE OR REPLACE FUNCTION public.tv_voucher_line_within_totals() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM public.tv_voucher_lines_within_totals(NEW.business_id, NEW.voucher_id);
  RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS voucher_entries_within_totals ON public.voucher_entries;
CREATE TRIGGER voucher_entries_within_totals AFTER INSERT OR UPDATE ON public.voucher_entries
  FOR EACH ROW EXECUTE FUNCTION public.tv_voucher_line_within_totals();

-- A bill's lines may not come to more than its figures: the lines one request writes for a bill
-- sum to at most its total plus its discounts (the bill's and the lines' own), to the paisa.
-- Returned lines are negative and only lower the sum; a return bill's total may be negative. The
-- rule is on the lines written together rather than on every line stored: an edit with returns
-- or an exchange sends the bill's new figures first, then the lines it keeps or adds, and only
-- then removes the lines that went, so in between the stored lines rightly come to more.
CREATE OR REPLACE FUNCTION public.tv_bill_lines_within_figures() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  over record;
BEGIN
  SELECT i.invoice_number, w.lines, i.total_amount, coalesce(i.discount, 0) AS discount, w.line_discounts INTO over
    FROM (SELECT invoice_id, sum(total_price) AS lines, sum(abs(coalesce(discount_amount, 0))) AS line_discounts
            FROM written GROUP BY invoice_id) w
    JOIN public.invoices i ON i.id = w.invoice_id
   WHERE w.lines > abs(i.total_amount) + abs(coalesce(i.discount, 0)) + w.line_discounts + 0.01
   LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION USING ERRCODE = 'check_violation',
      MESSAGE = format('The lines of bill %s come to %s, past its total of %s with discounts of %s',
                       over.invoice_number, over.lines, over.total_amount, over.discount + over.line_discounts);
  END IF;
  RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS invoice_items_added_within_figures ON public.invoice_items;
CREATE TRIGGER invoice_items_added_within_figures AFTER INSERT ON public.invoice_items
  REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.tv_bill_lines_within_figures();
DROP TRIGGER IF EXISTS invoice_items_changed_within_figures ON public.invoice_items;
CREATE TRIGGER invoice_items_changed_within_figures AFTER UPDATE ON public.invoice_items
  REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.tv_bill_lines_within_figures();

-- Bill and voucher numbers are unique in their business; each counter numbers its own (its tag is
-- in the number), so only a client that ignores that meets the index. Numbers already stored
-- twice are kept apart first: the earliest row keeps the number, each later one gets "-dup2",
-- "-dup3"... after it, and its notes (a voucher's narration) say what it was.
DO $$
DECLARE
  spec constant text[][] := ARRAY[['invoices', 'invoice_number', 'notes', 'bill'], ['vouchers', 'voucher_number', 'narration', 'voucher']];
  s int;
  r record;
  n int;
  candidate text;
  taken boolean;
BEGIN
  FOR s IN 1 .. array_length(spec, 1) LOOP
    FOR r IN EXECUTE format(
        'SELECT id, business_id, %1$I AS number FROM (SELECT id, business_id, %1$I, '
        'row_number() OVER (PARTITION BY business_id, %1$I ORDER BY created_at NULLS LAST, id) AS k FROM public.%2$I) d '
        'WHERE k > 1 ORDER BY business_id, %1$I, k', spec[s][2], spec[s][1])
    LOOP
      n := 2;
      LOOP
        candidate := r.number || '-dup' || n;
        EXECUTE format('SELECT EXISTS (SELECT 1 FROM public.%I WHERE business_id = $1 AND %I = $2)', spec[s][1], spec[s][2])
          INTO taken USING r.business_id, candidate;
        EXIT WHEN NOT taken;
        n := n + 1;
      END LOOP;
      EXECUTE format('UPDATE public.%1$I SET %2$I = $1, %3$I = concat_ws(E''\n'', nullif(%3$I, ''''), $2) WHERE id = $3',
                     spec[s][1], spec[s][2], spec[s][3])
        USING candidate, format('Renumbered from %s: another %s of this business had that number.', r.number, spec[s][4]), r.id;
    END LOOP;
  END LOOP;
END $$;
CREATE UNIQUE INDEX IF NOT EXISTS invoices_business_number_key ON public.invoices (business_id, invoice_number);
CREATE UNIQUE INDEX IF NOT EXISTS vouchers_business_number_key ON public.vouchers (business_id, voucher_number);
