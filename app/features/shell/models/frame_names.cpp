/*
 * Picks the names to show by falling through candidates, from the most specific to a fixed text.
 */
#include "frame_names.h"

#include "core/providers/signed_in_user_notifier.h"
#include "features/business/models/business.h"
#include "l10n/translate.h"

namespace tv {

QString frameBusinessName(const std::optional<Business>& active)
{
    if (active && !active->name.trimmed().isEmpty())
        return active->name.trimmed();
    return QStringLiteral("Talvoro");
}

QString frameDisplayName(const std::optional<SignedInUser>& user, const std::optional<QString>& linkedDeviceName)
{
    // Comes before the user check, so a device name wins even when no user is given; a blank one
    // is passed over.
    if (linkedDeviceName && !linkedDeviceName->trimmed().isEmpty())
        return linkedDeviceName->trimmed();
    if (!user)
        return translate(QStringLiteral("Business Owner"));
    if (!user->fullName.isEmpty())
        return user->fullName;
    // An address without an "@" comes back whole.
    return user->email.section(QLatin1Char('@'), 0, 0);
}

} // namespace tv
