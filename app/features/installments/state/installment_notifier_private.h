#pragma once
// What the store keeps between its load and its writes.
#include "features/installments/state/installment_notifier.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

namespace tv {

struct InstallmentNotifier::Private {
    // Per business: plans deleted on this device or named deleted by the mirror document, kept
    // out of every merge.
    QHash<QString, QSet<QString>> deletedIds;
};

} // namespace tv
