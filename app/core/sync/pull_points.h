#pragma once
// How far this file holds a table's rows of a business, as a point of the backend's: asked again
// from there, the backend answers only the rows written since. The point is stored with the rows
// it covers, in the merge's transaction; a file that holds no row of the business has no point.
#include <QtCore/QString>

#include <QCoro/QCoroTask>

#include <chrono>

namespace tv {

class BackendClient;
class SqliteConnection;

namespace pull_points {

// The backend's point now, to ask from after the read that follows; empty when the backend keeps
// none (an older server) or did not answer.
QCoro::Task<QString> ask(BackendClient& backend, std::chrono::milliseconds timeout);

// The point to ask the table's rows from, or empty (ask for all): none stored, the file holds no
// row of the business (emptied since), or `now` lies before it (another backend).
QString since(SqliteConnection& c, const QString& table, const QString& businessId, const QString& now);

// Stores the point for the table and business (inside the caller's transaction).
void remember(SqliteConnection& c, const QString& table, const QString& businessId, const QString& point);

} // namespace pull_points
} // namespace tv
