#include "partnership_sample_seeder.h"

namespace tv::partnership_sample_seeder {

QCoro::Task<QueryOutcome<SeededDemo>> seedDemoPartnership(PartnershipRepository&, QString)
{
    co_return QueryOutcome<SeededDemo>{std::nullopt, QStringLiteral("Not built yet")};
}

} // namespace tv::partnership_sample_seeder
