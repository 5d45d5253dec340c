#pragma once
// The cloud-mirror document of a business's voucher book: {"items": [...]}, one element per
// voucher, its header row with its item lines, ledger lines and audit rows beside it. Devices
// merge their copies per voucher by the header's updated_at, so no copy ever replaces a newer one.
#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace tv::voucher_mirror {

inline const QString kDomain = QStringLiteral("vouchers_full");
inline const QString kItems = QStringLiteral("items");
inline const QString kEntries = QStringLiteral("entries");
inline const QString kAuditLogs = QStringLiteral("audit_logs");

// One element from the rows as stored; audit rows oldest first.
QJsonObject element(const QVariantMap& header, const QList<QVariantMap>& items, const QList<QVariantMap>& entries,
                    const QList<QVariantMap>& auditLogs);
// The vouchers of a document; empty for anything that is not {"items": [...]}.
QJsonArray vouchersOf(const QJsonValue& document);
QJsonObject document(const QJsonArray& vouchers);

// The element's change stamp; invalid when it has none (an element of an older app).
QDateTime changedAt(const QJsonObject& element);
// Whether `candidate` is a later state of the voucher than `held`: a strictly later stamp, and
// any stamp is later than none. Equal states keep what is held.
bool isNewer(const QJsonObject& candidate, const QJsonObject& held);

// This device's elements merged with the document's: per id the newer copy (this device's when
// neither is newer), the document's others kept, newest voucher first (voucher_date, then
// created_at, both descending).
QJsonArray merge(const QJsonArray& local, const QJsonArray& documentVouchers);

} // namespace tv::voucher_mirror
