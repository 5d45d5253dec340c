#pragma once
// The stock figure a restored product brings to the backend. The backend moves a product's stock
// with each of its movements, and the backup's figure already counts the movements restored
// beside it, so a product row that is new to the backend brings its figure less those movements:
// once they arrive (before or after the row) the backend holds the backup's figure again.
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace tv::restored_stock {

inline const QString kProducts = QStringLiteral("products");
inline const QString kMovements = QStringLiteral("stock_movements");

// Per product id the stock change of the document's movements as the backend counts it:
// + quantity in, - quantity out, nothing for an opening movement (its product row brings that).
QHash<QString, double> movedByProduct(const QJsonArray& movements);
// The queued insert of a product row with its figure less the product's movements.
void takeOutMovements(QVariantMap& payload, const QHash<QString, double>& moved);

} // namespace tv::restored_stock
