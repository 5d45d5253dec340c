/*
 * Adds one table, pushed as inserts with created_at as its pull column, to TableSpecs.
 */
#include "loyalty_point_tables.h"

#include "core/offline/table_description.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerLoyaltyPointTables()
{
    TableSpec points = TableSpec::pulledTable(QStringLiteral("loyalty_points"), PushKind::insert, QStringLiteral("created_at"));
    TableSpecs::add(points);
}

} // namespace tv
