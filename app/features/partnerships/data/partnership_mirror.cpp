#include "partnership_mirror.h"

namespace tv {

PartnershipMirror::PartnershipMirror(AppContext& context) : m_context(context) {}

PartnershipMirror::~PartnershipMirror() = default;

void PartnershipMirror::snapshotSoon(const QString&) {}

QCoro::Task<> PartnershipMirror::loadOnce(QString)
{
    co_return;
}

void PartnershipMirror::clearSessionCache() {}

QJsonObject PartnershipMirror::documentOf(SqliteConnection&, const QString&)
{
    return {};
}

QCoro::Task<> PartnershipMirror::settled()
{
    co_return;
}

} // namespace tv
