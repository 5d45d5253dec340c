#pragma once
// The product store's side of the product picture store: the four things it asks of it, each
// for one business.
#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>

namespace tv {

class AppContext;
struct ProductModel;

namespace product_pictures {

std::optional<QString> known(AppContext& context, const QString& businessId, const QString& productId);
// The business's addresses as the store knows them now (product id → address).
QHash<QString, QString> knownOf(AppContext& context, const QString& businessId);
// A product without an address takes the known one; one whose own address the map does not hold
// yet adds it to `learned`. Touches nothing but its arguments, so a worker thread may run it.
void complete(ProductModel& product, const QHash<QString, QString>& known, QHash<QString, QString>& learned);
// The addresses a read learned, told to the store at once.
void rememberAll(AppContext& context, const QString& businessId, const QHash<QString, QString>& learned);
QCoro::Task<> remember(AppContext& context, QString businessId, QString productId, QString url);
// shownUrl: the address the product showed, if any (see ProductImageStorage::removeImage).
QCoro::Task<> forget(AppContext& context, QString businessId, QString productId, std::optional<QString> shownUrl = std::nullopt);
QCoro::Task<> syncWithCloud(AppContext& context, QString businessId);

} // namespace product_pictures

} // namespace tv
