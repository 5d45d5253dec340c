#pragma once
// A table call being put together: what to read or write, its filters, order and page, then
// sent as one request. Bad table or column names come back as an error, never reach the URL.
#include "backend_filter.h"
#include "backend_request.h"
#include "backend_result.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>

namespace tv {

class BackendClient;

class BackendQuery {
public:
    BackendQuery(BackendClient* client, QString table);

    // Columns to read, or to return after a write; embedded resources pass through.
    BackendQuery& select(const QString& columns = QStringLiteral("*"));
    // rows: one JSON object or an array of them.
    BackendQuery& insert(const QJsonValue& rows, bool returnRows = true);
    BackendQuery& upsert(const QJsonValue& rows, const QString& onConflict, bool returnRows = true);
    // Rows whose conflict columns the table holds already are left as they are there.
    BackendQuery& insertMissing(const QJsonValue& rows, const QString& onConflict, bool returnRows = true);
    // Updates and removals need at least one filter: nobody means "every row".
    BackendQuery& update(const QJsonObject& values, bool returnRows = true);
    BackendQuery& remove(bool returnRows = false);

    BackendQuery& eq(const QString& column, const QVariant& value) { return where(BackendFilter::eq(column, value)); }
    BackendQuery& neq(const QString& column, const QVariant& value) { return where(BackendFilter::neq(column, value)); }
    BackendQuery& gt(const QString& column, const QVariant& value) { return where(BackendFilter::gt(column, value)); }
    BackendQuery& gte(const QString& column, const QVariant& value) { return where(BackendFilter::gte(column, value)); }
    BackendQuery& lt(const QString& column, const QVariant& value) { return where(BackendFilter::lt(column, value)); }
    BackendQuery& lte(const QString& column, const QVariant& value) { return where(BackendFilter::lte(column, value)); }
    BackendQuery& like(const QString& column, const QString& pattern) { return where(BackendFilter::like(column, pattern)); }
    BackendQuery& ilike(const QString& column, const QString& pattern) { return where(BackendFilter::ilike(column, pattern)); }
    BackendQuery& is(const QString& column, const QVariant& value) { return where(BackendFilter::is(column, value)); }
    BackendQuery& in(const QString& column, const QVariantList& values) { return where(BackendFilter::in(column, values)); }
    BackendQuery& in(const QString& column, const QStringList& values);
    // Any filter, including negated ones and groups.
    BackendQuery& where(const BackendFilter& filter);
    BackendQuery& anyOf(QList<BackendFilter> filters) { return where(BackendFilter::anyOf(std::move(filters))); }

    // Orders combine in the order given; nullsFirst unset leaves the server's default.
    BackendQuery& order(const QString& column, bool ascending = true, std::optional<bool> nullsFirst = std::nullopt);
    BackendQuery& limit(int rows);
    BackendQuery& offset(int rows);
    BackendQuery& timeout(std::chrono::milliseconds limit);

    // What execute() sends; singleRow asks for one object instead of an array.
    BackendRequest request(bool singleRow = false) const;

    QCoro::Task<BackendResult<QJsonArray>> execute() const;
    // Exactly one row; none or several is an error.
    QCoro::Task<BackendResult<QJsonObject>> single() const;
    // One row, or no value and no error when none matches.
    QCoro::Task<BackendResult<QJsonObject>> maybeSingle() const;

private:
    enum class Action { Read, Insert, Upsert, Update, Remove };
    BackendQuery& write(Action action, const QJsonValue& body, bool returnRows);

    BackendClient* m_client;
    QString m_table;
    Action m_action = Action::Read;
    QString m_select;
    QJsonValue m_body;
    bool m_returnRows = false;
    QString m_onConflict;
    bool m_ignoreDuplicates = false;
    QList<BackendFilter> m_filters;
    QStringList m_order;
    QString m_problem;
    std::optional<int> m_limit;
    std::optional<int> m_offset;
    std::chrono::milliseconds m_timeout{15000};
};

} // namespace tv
