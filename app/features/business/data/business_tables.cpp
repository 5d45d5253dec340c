#include "business_tables.h"

#include "core/offline/table_description.h"

namespace tv {

void registerBusinessTables()
{
    // Businesses are read from the backend by the business store itself, never pulled with the
    // active business's tables.
    TableSpec businesses;
    businesses.name = QStringLiteral("businesses");
    businesses.push = PushKind::insert;
    TableSpecs::add(businesses);
}

} // namespace tv
