#pragma once
// The pages a test can open by path alone, from the application's route table: parameters are
// filled with an id no record has, so a detail page shows its not-found state.
#include "core/routing/route_table.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <functional>

namespace tv::test {

inline QStringList routedPaths()
{
    RouteMemory memory;
    QStringList paths;
    std::function<void(const QList<RouteDef>&, const QString&)> walk = [&](const QList<RouteDef>& rows, const QString& prefix) {
        for (const RouteDef& r : rows) {
            const QString path = prefix.isEmpty() || prefix == QLatin1String("/") ? r.path : prefix + QLatin1Char('/') + r.path;
            if (path != QLatin1String("/"))
                paths << QString(path).replace(QRegularExpression(QStringLiteral(":\\w+")), QStringLiteral("none"));
            walk(r.children, path);
        }
    };
    walk(appRoutes(memory), QString());
    paths.removeDuplicates();
    return paths;
}

} // namespace tv::test
