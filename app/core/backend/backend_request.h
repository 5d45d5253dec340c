#pragma once
// One backend call as it will go on the wire, before the client adds its address, key and
// bearer. Built by the query, auth and storage code; a request that must not go out carries why.
#include "backend_error.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <chrono>
#include <optional>
#include <utility>

namespace tv {

struct BackendRequest {
    QByteArray method = "GET";
    QString path;  // "/rest/v1/customers", segments already percent-encoded
    QString query; // already percent-encoded, without the '?'
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    std::chrono::milliseconds timeout{15000};
    // Sends the signed-in user's bearer, refreshing an expired one first.
    bool withSession = true;
    std::optional<BackendError> refused;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

} // namespace tv
