#pragma once
// The product store's side of the product picture store: the four things it asks of it, each
// for one business.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace tv {

class AppContext;

namespace product_pictures {

std::optional<QString> known(AppContext& context, const QString& businessId, const QString& productId);
QCoro::Task<> remember(AppContext& context, QString businessId, QString productId, QString url);
QCoro::Task<> forget(AppContext& context, QString businessId, QString productId);
QCoro::Task<> syncWithCloud(AppContext& context, QString businessId);

} // namespace product_pictures

} // namespace tv
