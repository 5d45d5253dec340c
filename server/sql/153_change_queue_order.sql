-- The hub takes queued row changes oldest first, a bounded batch at a time: an index on their
-- order finds each batch without sorting whatever else waits (a backlog after the server was down
-- or after an import). Unlogged like its table.
CREATE INDEX IF NOT EXISTS pending_changes_seq ON realtime.pending_changes (seq);
