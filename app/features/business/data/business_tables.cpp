#include "business_tables.h"

#include "core/offline/table_description.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerBusinessTables()
{
    // Businesses are read from the backend by the business store itself, never pulled with the
    // active business's tables.
    TableSpec businesses;
    businesses.name = QStringLiteral("businesses");
    businesses.push = PushKind::insert;
    TableSpecs::add(businesses);
}

} // namespace tv
