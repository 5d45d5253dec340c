#pragma once
// The reads the ledger and the cash book share: local rows and backend rows of one business into
// records, leaving out rows deleted on this device in this run and rows that cannot be read (each
// named in the log).
#include "core/offline/local_row.h"
#include "core/utils/notice_log.h"
#include "features/ledger/state/deleted_entry_ids.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonArray>
#include <QtCore/QList>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

class AppContext;

namespace ledger_rows {

template <typename Record>
QList<Record> records(const QList<QVariantMap>& rows, const DeletedEntryIds& deleted, const QString& what)
{
    QList<Record> out;
    out.reserve(rows.size());
    for (const QVariantMap& row : rows) {
        if (deleted.contains(row.value(QStringLiteral("id")).toString()))
            continue;
        QString error;
        if (auto r = Record::fromRow(row, &error))
            out.append(std::move(*r));
        else
            notice(QStringLiteral("Skipped unreadable ") + what + QStringLiteral(": "), error);
    }
    return out;
}

QList<QVariantMap> maps(const QList<LocalRow>& rows);

// The business's local rows not waiting for deletion, newest first by the date column.
QCoro::Task<QList<QVariantMap>> local(AppContext& context, QString table, QString businessId, QString dateColumn);

// The business's backend rows, newest first; none when the backend did not answer (the reason
// is logged under the prefix).
QCoro::Task<std::optional<QList<QVariantMap>>> remote(AppContext& context, QString table, QString businessId, QString dateColumn,
                                                      QString failurePrefix);

} // namespace ledger_rows

} // namespace tv
