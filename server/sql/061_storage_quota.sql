-- Stored bytes are counted per account against its quota at every upload.
CREATE INDEX IF NOT EXISTS objects_owner ON storage.objects (owner) INCLUDE (size);
