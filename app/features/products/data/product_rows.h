#pragma once
// Reading a business's products from the local file. A catalogue of many thousands takes longer
// than a frame to read and decode, so the read runs on the database worker.
#include "features/products/models/product_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class AppContext;

namespace product_rows {

struct LocalRead {
    QList<ProductModel> products;
    // Rows left out because they could not be read.
    int skipped = 0;
};

// The business's products that are not waiting for deletion, by name, each completed from its
// entry of the mirror's meta (product id → fields). Throws when the file cannot be read.
QCoro::Task<LocalRead> readLocal(AppContext& context, QString businessId, QJsonObject meta = {});

} // namespace product_rows

} // namespace tv
