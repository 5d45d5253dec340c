/*
 * Builds the backup document in two passes. The first collects the rows of each table, or the
 * caller's records for a book, and adds up the total; the second turns them into JSON text.
 * Everything is therefore in memory before the first byte is written, and progress has a fixed
 * total from its first call. A table that cannot be read still appears in the document, as an
 * empty array. The leading members are put before the finished body last.
 */
#include "backup_writer.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/notice_log.h"
#include "features/backup/models/backup_format.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>

namespace tv {

namespace {

namespace fmt = backup_format;

constexpr int kWriteProgressEvery = 2000;

// Which rows of a table belong to the backup: the business's own row, the business's rows, the
// rows of its parents (a partnership's agreements), or every row of a table that keeps no
// business id. Names come from the format's own lists.
QByteArray selectionOf(SqliteConnection& c, const QString& table, bool& bound)
{
    // Tells the caller whether the statement holds a placeholder, so that exactly as many values
    // are bound as it asks for.
    bound = true;
    if (table == fmt::kBusinesses)
        return ("SELECT * FROM " + table + " WHERE id = ?").toUtf8();
    // Asked before the parent link: a table with its own business id is selected by that, even if
    // it also has a parent.
    if (c.columns(table).contains(fmt::kBusinessIdColumn))
        return ("SELECT * FROM " + table + " WHERE business_id = ?").toUtf8();
    if (const std::optional<fmt::ParentLink> parent = fmt::parentLinkOf(table))
        return ("SELECT * FROM " + table + " WHERE " + parent->column + " IN (SELECT id FROM " + parent->parentTable + " WHERE business_id = ?)")
            .toUtf8();
    bound = false;
    return ("SELECT * FROM " + table).toUtf8();
}

QByteArray quoted(const QString& text)
{
    // A one-element array is the shortest way to have Qt escape a string for JSON.
    const QByteArray a = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Cuts off the array's brackets and keeps the quotes: ["a"] becomes "a", ready to stand as a
    // JSON name or value.
    return a.mid(1, a.size() - 2);
}

QJsonValue cell(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    return QJsonValue::fromVariant(v);
}

} // namespace

BackupSnapshot BackupWriter::write(SqliteConnection& c, const QString& businessId, const std::function<QDateTime()>& now,
                                   const RowProgress& progress, const QHash<QString, QJsonArray>& books)
{
    struct TableRows {
        QString name;
        QList<LocalRow> rows;
        QJsonArray records; // a book kept outside the tables
    };
    QList<TableRows> read;
    int total = 0;
    for (const QString& table : fmt::tables()) {
        TableRows t{table, {}, {}};
        // A book handed in by the caller takes the place of the table of that name, which is then
        // not queried at all.
        if (const auto book = books.constFind(table); book != books.cend()) {
            t.records = *book;
            total += int(t.records.size());
            read.append(std::move(t));
            continue;
        }
        try {
            // Thrown into the handler just below, so a missing table and a failed query end alike:
            // a notice, and no rows.
            if (!c.hasTable(table))
                throw SqliteError(("no such table: " + table).toStdString());
            bool bound = false;
            const QByteArray sql = selectionOf(c, table, bound);
            t.rows = c.rows(sql, bound ? QVariantList{businessId} : QVariantList{});
        } catch (const std::exception& e) {
            notice(QStringLiteral("Skipping table ") + table + QStringLiteral(" in backup: "), QString::fromUtf8(e.what()));
        }
        // Stands after the handler so that a failed table is appended too; its rows were never
        // assigned, so it adds 0.
        total += int(t.rows.size());
        read.append(std::move(t));
    }

    QByteArray body;
    int done = 0;
    for (const TableRows& t : std::as_const(read)) {
        if (!body.isEmpty())
            body += ',';
        body += quoted(t.name) + ":[";
        bool first = true;
        for (const QJsonValue& record : t.records) {
            if (!first)
                body += ',';
            first = false;
            // A record that is not an object becomes {} and still counts, which keeps done in step
            // with total.
            body += QJsonDocument(record.toObject()).toJson(QJsonDocument::Compact);
            ++done;
        }
        for (const LocalRow& row : t.rows) {
            QJsonObject o;
            const QStringList& columns = row.columns();
            const QVariantList& values = row.values();
            // The column list sets the length: a value missing at the end reads as an invalid
            // variant, and cell writes it as null.
            for (int i = 0; i < columns.size(); ++i)
                o.insert(columns[i], cell(values.value(i)));
            if (!first)
                body += ',';
            first = false;
            body += QJsonDocument(o).toJson(QJsonDocument::Compact);
            // The count is raised before the callback is tested, so it is right without one too.
            // Book records count but do not report: after 1500 of them, the first call comes at
            // the 500th row.
            if (++done % kWriteProgressEvery == 0 && progress)
                progress(done, total);
        }
        body += ']';
    }
    // Reports the end whatever the count, as the loop calls only at multiples of 2000 and a small
    // backup would otherwise report nothing.
    if (progress)
        progress(done, total);

    // The members in the document's order, which a JSON object of Qt would sort.
    QByteArray json;
    // The extra 256 bytes are room for the leading members; the array grows by itself if they need
    // more.
    json.reserve(body.size() + 256);
    json += "{\"" + fmt::member::app.toUtf8() + "\":" + quoted(fmt::kAppName);
    json += ",\"" + fmt::member::version.toUtf8() + "\":" + quoted(fmt::kAppVersion);
    json += ",\"" + fmt::member::backupVersion.toUtf8() + "\":" + QByteArray::number(fmt::kBackupVersion);
    // The clock is read here, after all rows were read and written out, so the time is that of the
    // end of the work.
    json += ",\"" + fmt::member::createdAt.toUtf8() + "\":" + quoted(fmt::timestamp(now()));
    json += ",\"" + fmt::member::businessId.toUtf8() + "\":" + quoted(businessId);
    json += ",\"" + fmt::member::totalRecords.toUtf8() + "\":" + QByteArray::number(total);
    json += ",\"" + fmt::member::tables.toUtf8() + "\":{" + body + "}}";
    return BackupSnapshot{std::move(json), total, businessId};
}

} // namespace tv
