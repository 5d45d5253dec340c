-- The operator's configuration row is told apart from sent pushes by its target type, and carries
-- its document as JSON; the small global row repeats the maintenance flag and the broadcast text.
ALTER TABLE public.admin_notifications ADD COLUMN IF NOT EXISTS target_type text;
ALTER TABLE public.admin_notifications ADD COLUMN IF NOT EXISTS extra_data jsonb;
ALTER TABLE public.admin_config ADD COLUMN IF NOT EXISTS maintenance_mode boolean NOT NULL DEFAULT false;
ALTER TABLE public.admin_config ADD COLUMN IF NOT EXISTS broadcast_message text;
CREATE INDEX IF NOT EXISTS admin_notifications_target_created ON public.admin_notifications (target_type, created_at DESC);
