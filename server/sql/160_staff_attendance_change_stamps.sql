-- The daily attendance marks are pulled by every counter of the business like the staff register:
-- each row carries the transaction that last wrote it, so a pull asks only for the marks written
-- since its last answer instead of the business's whole sheet.
ALTER TABLE public.staff_attendance ADD COLUMN IF NOT EXISTS changed_in xid8;
CREATE INDEX IF NOT EXISTS staff_attendance_changed_in_idx ON public.staff_attendance (business_id, changed_in);
DROP TRIGGER IF EXISTS tv_change_stamp ON public.staff_attendance;
CREATE TRIGGER tv_change_stamp BEFORE INSERT OR UPDATE ON public.staff_attendance
  FOR EACH ROW EXECUTE FUNCTION public.tv_stamp_row_change();
