#pragma once
#include "http/http_types.h"

namespace tvb {

class PgConnection;

// /storage/v1/object/: upload, download, remove and public reads of the "attachments" bucket.
// Objects under a business's folder need access to that business; objects elsewhere belong to
// the account that stored them; only tv_media/ and transactions/ (random names) read publicly.
class StorageHandler {
public:
    StorageHandler(PgConnection& db, QString root) : m_db(db), m_root(std::move(root)) {}
    Response handle(const Request& request, const QString& rest);

    // The object path when it stays inside its bucket, else throws.
    static QString checkedPath(const QString& path);

private:
    Response upload(const Request& r, const QString& name, bool update);
    Response download(const Request& r, const QString& name, bool publicRead);
    Response remove(const Request& r, const QString& name);
    void requireAccess(const Request& r, const QString& name, bool write);
    QString filePath(const QString& name) const;

    PgConnection& m_db;
    QString m_root;
};

} // namespace tvb
