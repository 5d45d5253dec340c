#pragma once
// The business the demo vouchers go into, kept apart from the books the shop lives on.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace tv {

class AppContext;

namespace demo_business {

// This device's demo business, by id.
inline const QString kPreference = QStringLiteral("tv_voucher_demo_business_id");
inline const QString kName = QStringLiteral("Demo Business (sample vouchers)");
inline const QString kType = QStringLiteral("Demo");

// The demo business's id: the one made earlier on this device while its row is still here, else
// a new business of the signed-in owner, stored and queued like any other. Never the live
// business; none when it cannot be stored.
QCoro::Task<std::optional<QString>> findOrCreate(AppContext& context, QString liveBusinessId);

} // namespace demo_business
} // namespace tv
