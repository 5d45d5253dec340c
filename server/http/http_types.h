#pragma once
// A request as the handlers see it and the answer they give.
#include <QtCore/QByteArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrlQuery>

#include <optional>

namespace tvb {

class AnswerStream;

struct Caller {
    std::optional<QJsonObject> claims; // a valid session's claims
    QString client = {};               // the client's address, for limits that count per client
    bool signedIn() const { return claims.has_value(); }
    QString uid() const { return claims ? claims->value("sub").toString() : QString(); }
    QByteArray role() const { return signedIn() ? "authenticated" : "anon"; }
};

struct Request {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    Caller caller;
    QString peer; // the client's address, for limits that count per client
    // Where a long answer may be written as it is produced (see Response::streamed); none: every
    // answer is built whole.
    AnswerStream* stream = nullptr;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [k, v] : headers)
            if (k.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return {};
    }
    bool prefers(const QByteArray& token) const { return header("Prefer").contains(token); }
};

struct Response {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    // The body went to the request's stream; status and type are the ones given to it.
    bool streamed = false;

    static Response json(const QJsonObject& o, int status = 200)
    {
        return {status, QJsonDocument(o).toJson(QJsonDocument::Compact), "application/json", {}};
    }
    static Response raw(QByteArray jsonText, int status = 200) { return {status, std::move(jsonText), "application/json", {}}; }
    static Response empty(int status = 204) { return {status, {}, {}, {}}; }
    static Response streamedBody()
    {
        Response r;
        r.streamed = true;
        return r;
    }
};

} // namespace tvb
