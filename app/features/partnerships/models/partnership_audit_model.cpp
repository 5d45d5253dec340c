/*
 * Carries an audit entry between its row and a record; the rules for reading and writing the
 * columns come from the shared helpers.
 */
#include "partnership_audit_model.h"

#include "features/partnerships/models/partnership_row_reading.h"

namespace tv {

using namespace partnership_rows;

PartnershipAuditModel PartnershipAuditModel::fromMap(const QVariantMap& row)
{
    PartnershipAuditModel a;
    a.id = text(row, "id");
    a.partnershipId = text(row, "partnership_id");
    a.action = text(row, "action");
    a.entityType = text(row, "entity_type");
    // An entry without an entity keeps nullopt, which toMap writes as null, so absent stays
    // distinct from an empty text.
    a.entityId = optionalText(row, "entity_id");
    a.details = text(row, "details");
    a.performedBy = optionalText(row, "performed_by");
    // A row without a readable time gets the moment of reading, not the moment of the action.
    a.createdAt = dateTime(row, "created_at");
    return a;
}

QVariantMap PartnershipAuditModel::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("partnership_id"), partnershipId},
        {QStringLiteral("action"), action},
        {QStringLiteral("entity_type"), entityType},
        {QStringLiteral("entity_id"), textValue(entityId)},
        {QStringLiteral("details"), details},
        {QStringLiteral("performed_by"), textValue(performedBy)},
        {QStringLiteral("created_at"), isoText(createdAt)},
    };
}

} // namespace tv
