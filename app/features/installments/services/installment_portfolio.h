#pragma once
// The figures of a whole book of plans that the installments ledger heads its page with and the
// portfolio summary shares: worked out once per list, never per card or per keystroke.
#include "features/installments/models/installment_model.h"

#include <QtCore/QList>

namespace tv {

struct InstallmentPortfolio {
    // The full prices, advances included.
    Money totalVolume{};
    // The advances and the installments paid.
    Money collected{};
    Money remainingDue{};
    int overdueCount = 0;
    Money overdueAmount{};
    int activeCount = 0;
    int completedCount = 0;
    int planCount = 0;

    // 0 … 1: collected over the total volume; 0 with no volume.
    double collectionRatio() const;

    static InstallmentPortfolio of(const QList<InstallmentModel>& plans);
};

} // namespace tv
