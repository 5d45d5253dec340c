#pragma once
// A complete demo partnership (three partners, their capital, one more investment, a distributed
// profit calculation, two profit payouts, a deed), written through the repository's ordinary
// operations into the separate demo business, never the live book. Seeding again selects the
// demo that is there.
#include "core/providers/query_outcome.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class PartnershipRepository;

namespace partnership_sample_seeder {

// The demo partnership's id and its business, or why it could not be written.
struct SeededDemo {
    QString businessId;
    QString partnershipId;
};
QCoro::Task<QueryOutcome<SeededDemo>> seedDemoPartnership(PartnershipRepository& repository, QString liveBusinessId);

} // namespace partnership_sample_seeder
} // namespace tv
