#pragma once
// What a route receives (the location, its parameters and the attached extra) and what it
// answers: the page to build and that page's constructor arguments.
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <stdexcept>

namespace tv {

struct RouteState {
    QString location;                      // as navigated to, with its query
    QString path;                          // without the query
    QHash<QString, QString> pathParameters; // ":id" and the like
    QMap<QString, QString> queryParameters;
    QVariant extra;
};

struct PageRequest {
    QString page;      // the screen's class name, e.g. "CustomerListScreen"
    QVariantMap args;  // its constructor arguments, camelCase keys

    bool operator==(const PageRequest&) const = default;
};

// A route that cannot build its page from what it was given; the error view stands in.
class RouteError : public std::runtime_error {
public:
    explicit RouteError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

} // namespace tv
