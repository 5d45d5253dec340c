#pragma once
// The frames of the realtime protocol the application speaks (Phoenix channels): replies,
// broadcasts and row changes, and the reading of a join's row-change filters.
#include "realtime_subscriber.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <variant>

namespace tvb::frames {

// The answer to a frame, echoing its topic and refs.
QString reply(const QJsonObject& request, const QString& status, const QJsonObject& response = {});
QString broadcast(const QString& topic, const QJsonObject& payload);
QString close(const QString& topic);
// A row change for the filters `ids` of a channel; `data` is the change's JSON text, written
// once for every socket it goes to.
QString rowChange(const QString& topic, const QList<int>& ids, const QByteArray& data);

// The filters of a join's "postgres_changes" (with the accepted entries echoed, each with its
// id), or the reason they are refused. Tables and columns come from `tables` only.
std::variant<QList<ChangeFilter>, QString> readFilters(const QJsonArray& changes, const QHash<QString, QSet<QString>>& tables,
                                                       QJsonArray* accepted);
// Whether a change of `table` of kind `type` whose row is `record` passes the filter.
bool passes(const ChangeFilter& f, const QString& table, const QString& type, const QJsonObject& record);

} // namespace tvb::frames
