#include "partnership_repository.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/partnerships/data/partnership_mirror.h"

namespace tv {

PartnershipRepository& PartnershipRepository::instance()
{
    return AppContext::current().service<PartnershipRepository>();
}

PartnershipRepository::PartnershipRepository(AppContext& context) : m_context(context), m_mirror(std::make_unique<PartnershipMirror>(context)) {}

PartnershipRepository::~PartnershipRepository() = default;

QCoro::Task<SqliteConnection*> PartnershipRepository::connection()
{
    co_return co_await m_context.service<OfflineDatabase>().database();
}

QCoro::Task<PartnershipWrite> PartnershipRepository::ensureTablesCreated()
{
    co_return PartnershipWrite{QStringLiteral("Not built yet")};
}

} // namespace tv
