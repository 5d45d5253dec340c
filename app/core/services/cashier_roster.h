#pragma once
// The cashier roster as the device sign-in reads it: the list domain "cashier_allocations" of a
// business's cloud mirror, and the entry that belongs to a pairing grant or to a session row.
#include "core/models/cashier_allocation_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

class RetailCloudMirror;

// A roster entry: the fields read here, and the stored map, so that a write-back keeps every
// field the roster holds.
struct CashierRosterEntry {
    CashierAllocationModel record;
    QJsonObject stored;
};

class CashierRoster {
public:
    static inline const QString kDomain = QStringLiteral("cashier_allocations");

    // The roster of a business, the backend's copy preferred; entries that cannot be read or
    // have no id are left out. Empty when nothing could be loaded; never throws. An entry is
    // stopped when its "is_active" says so in any stored form (the record's own reading).
    static QCoro::Task<QList<CashierRosterEntry>> load(RetailCloudMirror& mirror, QString businessId);

    // The entry with the grant's cashier id (when given), else the first whose cashier name is the
    // label (ignoring case and blanks; not for an empty label or the generic "POS Cashier"). A PIN
    // never finds an entry: the roster keeps no digits.
    static std::optional<CashierRosterEntry> forPairing(const QList<CashierRosterEntry>& roster, const QString& cashierId,
                                                        const QString& deviceLabel);
    // The stored map as the sign-in writes it back: bound to the session, and with no PIN digits
    // (an entry from before PINs left the roster loses them here).
    static QJsonObject boundTo(const CashierRosterEntry& entry, const QString& sessionId);
    // The first entry bound to this session id (when given) or whose cashier name is the
    // device's name (ignoring case and blanks; not for an empty name).
    static std::optional<CashierRosterEntry> forSession(const QList<CashierRosterEntry>& roster, const QString& sessionId,
                                                        const QString& deviceName);
};

} // namespace tv
