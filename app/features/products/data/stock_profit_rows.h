#pragma once
// The profit the stock on hand holds over the business's products, one aggregate in the file.
#include "core/utils/money.h"

#include <QtCore/QString>

namespace tv {

class SqliteConnection;

namespace stock_profit_rows {

// (selling − purchase price) × stock over the products earning on each unit: one sold at or
// below its cost adds nothing, stock sold below zero of an earning one lowers the total; products
// waiting for deletion count not. Throws SqliteError.
Money held(SqliteConnection& c, const QString& businessId);

} // namespace stock_profit_rows

} // namespace tv
