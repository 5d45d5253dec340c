#pragma once
// Products read from the file with what their rows do not hold: the fields the mirror's meta keeps
// beside them and the picture store's addresses, as the store's own reads complete them.
#include "features/products/models/product_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class AppContext;

namespace product_completion {

QCoro::Task<QList<ProductModel>> completed(AppContext& context, QString businessId, QList<ProductModel> rows);

} // namespace product_completion

} // namespace tv
