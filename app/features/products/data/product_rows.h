#pragma once
// Reading a business's products from the local file. A catalogue of many thousands takes longer
// than a frame to read and decode, so the read runs on the database worker.
#include "features/products/models/product_model.h"
#include "features/products/services/product_positions.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

namespace tv {

class AppContext;
class SqliteConnection;

namespace product_rows {

struct LocalRead {
    QList<ProductModel> products;
    // Rows left out because they could not be read.
    int skipped = 0;
    // Where each product stands in products, by id.
    ProductPositions positions;
    // Picture addresses the rows hold that the picture store does not know yet (product id → address).
    QHash<QString, QString> learnedPictures;
};

// The backend's rows of a business as records, completed like the local ones from the meta and
// the picture addresses; the same rows normalised for the merge; and the addresses learned.
// Rows are decoded a range per pool thread; any thread may call it. An unreadable row is left out
// and named in skipped (its id, if any, and the key that failed), so one bad row costs only itself.
struct RemoteRead {
    QList<ProductModel> products;
    QJsonArray normalised;
    QHash<QString, QString> learnedPictures;
    QStringList skipped;
};
RemoteRead decodeRemote(const QJsonArray& rows, const QJsonObject& meta, const QString& businessId,
                        const QHash<QString, QString>& pictures);

// The business's products that are not waiting for deletion, by name, each completed from its
// entry of the mirror's meta (product id → fields) and from the picture store's addresses
// (product id → address). Throws when the file cannot be read.
QCoro::Task<LocalRead> readLocal(AppContext& context, QString businessId, QJsonObject meta = {},
                                 QHash<QString, QString> pictures = {});

// The products a statement selects (every column of products, as `SELECT p.*` gives them), as
// records in the statement's order, straight from its cells. Unreadable rows are left out, logged
// and counted in skipped. Throws SqliteError.
QList<ProductModel> readRows(SqliteConnection& c, const QByteArray& sql, const QVariantList& binds, int* skipped = nullptr);

// The business's products of those ids that are not waiting for deletion, in the order asked
// (an id asked twice answers once), straight from the cells of one statement over the primary
// key; ids the file does not hold are left out. Throws SqliteError.
QList<ProductModel> byIds(SqliteConnection& c, const QString& businessId, const QStringList& ids);

} // namespace product_rows

} // namespace tv
