#pragma once
// What the capital ledger, the distribution and the payouts say when they store nothing: English
// here, translated where the refusal is made (the Urdu and Roman Urdu are in the partnership
// money texts). "%1" places are filled after translating.
#include <QtCore/QString>

namespace tv::partnership_refusals {

inline const QString kAmountBelowZero = QStringLiteral("The amount cannot be below zero.");
// Shared with the staff payments' texts.
inline const QString kAmountRequired = QStringLiteral("Enter an amount above zero.");
inline const QString kPartnerGone = QStringLiteral("This partner is not in the partnership book on this PC.");
inline const QString kWithdrawalAboveCapital = QStringLiteral("At most %1 can be withdrawn from the capital of %2.");
inline const QString kWithdrawalAboveFree =
    QStringLiteral("At most %1 can be withdrawn from the capital of %2: %3 of it is profit still to be paid, which goes out as a profit payout.");
inline const QString kProfitPayoutAbove = QStringLiteral("At most %1 of profit is still payable to %2.");
inline const QString kProfitSharesNot100 =
    QStringLiteral("The agreed profit shares of the active partners add up to %1%. They must add up to 100% before the profit is shared.");
inline const QString kLossSharesNot100 =
    QStringLiteral("The agreed loss shares of the active partners add up to %1%. They must add up to 100% before the loss is shared.");
inline const QString kNoActivePartner = QStringLiteral("This partnership has no active partner to share the profit or loss with.");
inline const QString kNoCapital =
    QStringLiteral("No active partner has capital above zero, so nothing can be shared in proportion to capital.");
inline const QString kCalculationNotSaved = QStringLiteral("This profit calculation is not saved yet, so it cannot be distributed.");
inline const QString kAlreadyDistributed =
    QStringLiteral("The profit of \"%1\" has already been distributed. Unlock the period in Settings to post it again.");
inline const QString kPeriodOverlaps = QStringLiteral("This period shares days with \"%1\" (%2 to %3), whose profit has already been distributed.");
inline const QString kSharesDoNotAddUp = QStringLiteral("These shares add up to %1, but the calculation shares out %2. Work out the shares again.");
inline const QString kSharesNotOfCalculation =
    QStringLiteral("These shares are not those of this calculation's partners. Work out the shares again.");
// Shared with the repository basics' texts.
inline const QString kNotSaved = QStringLiteral("The partnership book could not be saved on this PC: %1");
inline const QString kNotRead = QStringLiteral("The partnership book could not be read on this PC: %1");

} // namespace tv::partnership_refusals
