/*
 * Describes the "profiles" table to the sync code, naming "is_biometric_enabled" as a flag column.
 */
#include "profile_tables.h"

#include "core/offline/table_description.h"
#include "core/utils/start_only.h"

namespace tv {

TV_START_ONLY void registerProfileTables()
{
    TableSpec profiles;
    profiles.name = QStringLiteral("profiles");
    profiles.flagColumns = {QStringLiteral("is_biometric_enabled")};
    TableSpecs::add(profiles);
}

} // namespace tv
