/*
 * Words a deleted entry for the bin: cleaned notes or a fallback, plus the linked party, and its
 * amount.
 */
#include "recycle_bin_label.h"

#include "core/ledger/party_link_helper.h"

namespace tv {

QString recycleBinLabel(const std::optional<QString>& notes, const QString& fallback)
{
    QString label = PartyLinkHelper::cleanUserNotes(notes);
    if (label.isEmpty())
        label = fallback;
    // The name is added unless the label has it in any case, so "Rent" becomes "Rent (City
    // Traders)".
    if (const auto party = PartyLinkHelper::parsePartyFromNotes(notes))
        if (!party->name.isEmpty() && !label.toLower().contains(party->name.toLower()))
            label += QStringLiteral(" (") + party->name + u')';
    return label;
}

QString recycleBinAmount(Money amount)
{
    return QStringLiteral("Rs ") + QString::number(amount.paisas() / 100);
}

} // namespace tv
