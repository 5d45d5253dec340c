/*
 * Words a failed save or delete for the screen. Both methods pass their own lead and plea to one
 * helper, which picks between them by whether a reason exists.
 */
#include "party_store_answer.h"

#include "l10n/translate.h"

namespace tv {

namespace {

QString withReason(const QString& lead, const std::optional<QString>& reason, const QString& plea)
{
    // A reason that is present but empty counts as none, so the user never sees a lead with
    // nothing after it.
    if (!reason || reason->isEmpty())
        return translate(plea);
    return translate(lead) + translate(*reason).left(PartyStoreAnswer::kReasonLimit);
}

} // namespace

QString PartyStoreAnswer::saveFailed(const std::optional<QString>& reason)
{
    return withReason(QStringLiteral("Error saving: "), reason, QStringLiteral("Failed to save. Please try again."));
}

QString PartyStoreAnswer::deleteFailed(const std::optional<QString>& reason)
{
    return withReason(QStringLiteral("Error deleting: "), reason, QStringLiteral("Failed to delete. Please try again."));
}

} // namespace tv
