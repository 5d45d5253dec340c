/*
 * Bytes from a socket join a buffer that outlives the call, and the parser eats them from its
 * front, so a request may arrive over several calls or several requests in one. A finished request
 * is copied into Qt types and handed to the callback.
 */
#include "stand_in_http.h"

#include <QtNetwork/QTcpSocket>

#include <boost/beast/http.hpp>

namespace tv::test {

namespace http = boost::beast::http;

struct StandInHttpReader::Parser {
    http::request_parser<http::string_body> parser;
};

StandInHttpReader::StandInHttpReader() : m_parser(std::make_unique<Parser>()) {}

// Defaulted here, where Parser is a complete type, as unique_ptr needs to delete it.
StandInHttpReader::~StandInHttpReader() = default;

void StandInHttpReader::feed(QTcpSocket* socket, const std::function<bool(StandInRequest)>& take)
{
    m_pending += socket->readAll();
    while (!m_pending.isEmpty()) {
        boost::beast::error_code ec;
        const std::size_t used = m_parser->parser.put(boost::asio::const_buffer(m_pending.constData(), std::size_t(m_pending.size())), ec);
        m_pending.remove(0, qsizetype(used));
        if (ec == http::error::need_more)
            return;
        if (ec) {
            socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        // The header and the body can take separate rounds of put; a round that used nothing must
        // wait for more bytes, or the loop would spin.
        if (!m_parser->parser.is_done()) {
            if (used == 0)
                return;
            continue;
        }
        const auto& message = m_parser->parser.get();
        StandInRequest r;
        r.method = QByteArray(message.method_string().data(), qsizetype(message.method_string().size()));
        r.target = QByteArray(message.target().data(), qsizetype(message.target().size()));
        for (const auto& field : message)
            r.headers.insert(QByteArray(field.name_string().data(), qsizetype(field.name_string().size())).toLower(),
                             QByteArray(field.value().data(), qsizetype(field.value().size())));
        r.body = QByteArray(message.body().data(), qsizetype(message.body().size()));
        m_parser = std::make_unique<Parser>();
        // After false no member is touched again.
        if (!take(std::move(r)))
            return;
    }
}

} // namespace tv::test
