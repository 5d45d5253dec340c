#pragma once
#include "http/http_types.h"

namespace tvb {

class PgConnection;

// How much one account may keep and one upload may bring.
struct StorageLimits {
    qint64 quotaPerAccount = qint64(1) << 30;
    qint64 perUpload = qint64(20) << 20;
};

// /storage/v1/object/: upload, download, remove and public reads of the "attachments" bucket.
// Objects under a business's folder need access to that business and go when it is deleted;
// objects elsewhere belong to the account that stored them, except that
// notification_state/<account id>.json is that account's alone; only tv_media/ and transactions/
// (random names) read publicly, and only as images or PDF documents. A linked device's
// credential writes as it writes rows: a new object is an add, a replaced one an edit (a mirror
// document, a list every add rewrites, an add), a removal a delete, each asked of its device row
// as it is now.
class StorageHandler {
public:
    StorageHandler(PgConnection& db, QString root, StorageLimits limits = {})
        : m_db(db), m_root(std::move(root)), m_limits(limits) {}
    Response handle(const Request& request, const QString& rest);

    // The object path when it stays inside its bucket and the file system can hold it, else throws.
    static QString checkedPath(const QString& path);
    // The type a public object is served as: its stored type when that is an image or a PDF
    // document, else plain bytes, so no stored page or script runs from the server's address.
    static QByteArray publicType(const QByteArray& storedType);

private:
    Response upload(const Request& r, const QString& name, bool update);
    Response download(const Request& r, const QString& name, bool publicRead);
    Response remove(const Request& r, const QString& name);
    enum class Access { read, add, edit, remove };
    void requireAccess(const Request& r, const QString& name, Access access);
    // Removes the files of objects that went with their business.
    void purgeDeleted();
    // Removes one such file and the folders it leaves empty; false when the file stays.
    bool removeLeftFile(const QString& name) const;
    QString filePath(const QString& name) const;

    PgConnection& m_db;
    QString m_root;
    StorageLimits m_limits;
};

} // namespace tvb
