#include "request_reader.h"

#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

#include <optional>
#include <stdexcept>

namespace tvb {

namespace http = boost::beast::http;

namespace {

constexpr int kMaxHeaders = 100;
// Bytes a chunked body may hold back without the parser taking any: a chunk's size line or the
// trailer that ends the body, never more. A trailer is held to it however it arrives.
constexpr qsizetype kStuckLimit = 16 * 1024;

QByteArray bytes(boost::beast::string_view s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

bool hasToken(const QByteArray& list, const char* token)
{
    for (const QByteArray& t : list.split(','))
        if (t.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// A body kept as the handlers want it, appended as it arrives; its limit is the parser's.
struct RequestBytesBody {
    using value_type = QByteArray;

    class reader {
    public:
        template <bool isRequest, class Fields>
        reader(http::header<isRequest, Fields>&, value_type& body) : m_body(body)
        {
        }
        void init(const boost::optional<std::uint64_t>&, boost::beast::error_code& ec) { ec = {}; }
        template <class Buffers>
        std::size_t put(const Buffers& buffers, boost::beast::error_code& ec)
        {
            std::size_t n = 0;
            for (const auto b : boost::beast::buffers_range_ref(buffers)) {
                m_body.append(static_cast<const char*>(b.data()), qsizetype(b.size()));
                n += b.size();
            }
            ec = {};
            return n;
        }
        void finish(boost::beast::error_code& ec) { ec = {}; }

    private:
        value_type& m_body;
    };
};

namespace {

// The parser with this reader's bounds on fields: one longer than the parser keeps, or a trailer
// longer than it may wait for, ends the parse with a header limit instead of a throw.
class BoundedParser final : public http::request_parser<RequestBytesBody> {
public:
    bool fieldTooLong = false;
    bool trailerTooLong = false;

private:
    void on_field_impl(http::field name, boost::beast::string_view nameString, boost::beast::string_view value,
                       boost::beast::error_code& ec) override
    {
        const std::size_t size = nameString.size() + value.size();
        fieldTooLong = size > std::size_t(RequestReader::kMaxField);
        // The same bound whether the trailer came whole or had to be waited for.
        if (is_header_done())
            trailerTooLong = (m_trailer += size) > std::size_t(kStuckLimit);
        if (fieldTooLong || trailerTooLong) {
            ec = http::error::header_limit;
            return;
        }
        get().insert(name, nameString, value);
    }

    std::size_t m_trailer = 0;
};

// Gives the parser bytes. Whatever it throws comes back as the refusal that answers it: a field or
// a head it cannot hold is too large, anything else is a request it could not read.
std::optional<RequestReader::Refusal> put(BoundedParser& p, QByteArrayView in, std::size_t* used, boost::beast::error_code* ec)
{
    try {
        *used = p.put(boost::asio::const_buffer(in.data(), std::size_t(in.size())), *ec);
        return std::nullopt;
    } catch (const std::length_error& e) {
        return RequestReader::Refusal{431, "PGRST100", QStringLiteral("A field is too large to read"), QString::fromUtf8(e.what())};
    } catch (const std::exception& e) {
        return RequestReader::Refusal{400, "PGRST100", QStringLiteral("Malformed request"), QString::fromUtf8(e.what())};
    } catch (...) {
        return RequestReader::Refusal{400, "PGRST100", QStringLiteral("Malformed request"), QStringLiteral("an exception of unknown type")};
    }
}

// The body's last chunk, whose trailer the parser takes only once all of it is there.
bool atLastChunk(QByteArrayView rest)
{
    if (rest.startsWith("\r\n"))
        rest = rest.sliced(2);
    qsizetype zeros = 0;
    while (zeros < rest.size() && rest[zeros] == '0')
        ++zeros;
    return zeros > 0 && zeros < rest.size() && (rest[zeros] == ';' || rest[zeros] == '\r');
}

} // namespace

struct RequestReader::Parser {
    BoundedParser p;
    bool startLineTaken = false;
};

RequestReader::RequestReader(const HttpLimits& limits) : m_limits(limits)
{
    restart();
}

RequestReader::~RequestReader() = default;

void RequestReader::restart()
{
    m_parser = std::make_unique<Parser>();
    m_parser->p.header_limit(std::uint32_t(m_limits.maxHead));
    m_parser->p.body_limit(std::uint64_t(m_limits.maxBody));
    m_request = Request{};
    m_headDone = false;
    m_http10 = false;
    m_keepAlive = true;
    m_webSocket = false;
    m_expectsContinue = false;
}

bool RequestReader::started() const
{
    return m_parser->startLineTaken;
}

Request RequestReader::take()
{
    Request r = std::move(m_request);
    r.body = std::move(m_parser->p.get().body());
    restart();
    return r;
}

RequestReader::Step RequestReader::refuse(int status, const QString& message, const QByteArray& code)
{
    m_refusal = Refusal{status, code, message};
    return Step::refused;
}

RequestReader::Step RequestReader::refuseTooLarge()
{
    return refuse(413, QStringLiteral("Request body too large (limit %1 MiB)").arg(m_limits.maxBody / (1024 * 1024)), "PGRST413");
}

RequestReader::Step RequestReader::refuseLongTrailer()
{
    return refuse(431, QStringLiteral("The trailer is longer than %1 bytes").arg(kStuckLimit));
}

RequestReader::Step RequestReader::read(QByteArrayView in, qsizetype* used)
{
    *used = 0;
    return m_headDone ? readBody(in, used) : readHead(in, used);
}

RequestReader::Step RequestReader::readHead(QByteArrayView in, qsizetype* used)
{
    // Empty lines before a request are allowed.
    qsizetype blank = 0;
    if (!m_parser->startLineTaken)
        while (in.sliced(blank).startsWith("\r\n"))
            blank += 2;
    *used = blank;
    in = in.sliced(blank);
    if (in.isEmpty())
        return Step::more;
    boost::beast::error_code ec;
    std::size_t n = 0;
    if (const auto thrown = put(m_parser->p, in, &n, &ec)) {
        m_refusal = *thrown;
        return Step::refused;
    }
    *used += qsizetype(n);
    const bool startLineBefore = m_parser->startLineTaken;
    if (n > 0)
        m_parser->startLineTaken = true;
    if (ec == http::error::need_more)
        return Step::more;
    if (ec == http::error::header_limit && m_parser->p.fieldTooLong)
        return refuse(431, QStringLiteral("A header field is longer than %1 bytes").arg(kMaxField));
    if (ec == http::error::header_limit) {
        const qsizetype eol = in.indexOf("\r\n");
        const bool lineTooLong = !startLineBefore && (eol < 0 || eol > m_limits.maxHead);
        return refuse(lineTooLong ? 414 : 431, QStringLiteral("The request line and headers are longer than %1 bytes").arg(m_limits.maxHead));
    }
    // Refused on its announced length, before a byte of it is read.
    if (ec == http::error::body_limit)
        return refuseTooLarge();
    if (ec == http::error::bad_version) {
        static const QRegularExpression versioned(QStringLiteral("^\\S+ \\S+ HTTP/\\d\\.\\d\\r\\n"));
        if (versioned.match(QString::fromLatin1(in.first(qMin<qsizetype>(in.size(), 8192)))).hasMatch())
            return refuse(505, QStringLiteral("Only HTTP/1.1 is spoken here"));
        return refuse(400, QStringLiteral("Malformed request line"));
    }
    if (ec)
        return refuse(400, QStringLiteral("Malformed request (%1)").arg(QString::fromStdString(ec.message())));
    if (!m_parser->p.is_header_done())
        return Step::more;
    // The fields came in this piece; the start line before them, in this piece or an earlier one.
    return headRead(in.first(qsizetype(n)));
}

RequestReader::Step RequestReader::headRead(QByteArrayView fields)
{
    // The parser joins folded lines; they are obsolete and nothing legitimate sends them.
    if (fields.contains("\n ") || fields.contains("\n\t") || fields.startsWith(' ') || fields.startsWith('\t'))
        return refuse(400, QStringLiteral("Folded header lines are not accepted"));
    const auto& message = m_parser->p.get();
    m_request.method = bytes(message.method_string());
    m_http10 = message.version() == 10;
    const QByteArray target = bytes(message.target());
    QUrl url;
    if (target.startsWith('/'))
        url = QUrl::fromEncoded("http://host" + target);
    else if (target.startsWith("http://") || target.startsWith("https://"))
        url = QUrl::fromEncoded(target);
    if (!url.isValid() || url.path().isEmpty())
        return refuse(400, QStringLiteral("Malformed request target"));
    m_request.path = url.path(QUrl::FullyDecoded);
    m_request.query = QUrlQuery(url);
    for (const auto& field : message) {
        if (m_request.headers.size() >= kMaxHeaders)
            return refuse(431, QStringLiteral("More than %1 headers").arg(kMaxHeaders));
        m_request.headers.append({bytes(field.name_string()), bytes(field.value())});
    }
    // The authority every HTTP/1.1 request names, once; HTTP/1.0 may leave it out.
    const std::size_t hosts = message.count(http::field::host);
    if (hosts > 1)
        return refuse(400, QStringLiteral("More than one Host header"));
    if (hosts == 0 && !m_http10)
        return refuse(400, QStringLiteral("An HTTP/1.1 request needs a Host header"));
    const QByteArray transfer = m_request.header("Transfer-Encoding");
    // HTTP/1.0 has no transfer codings: its body comes by length, and a framing it cannot have
    // is a faulty one, whatever else the head says.
    if (m_http10 && message.count(http::field::transfer_encoding) > 0)
        return refuse(400, QStringLiteral("HTTP/1.0 has no transfer codings: send the body with its length"));
    if (!transfer.isEmpty() && (transfer.compare("chunked", Qt::CaseInsensitive) != 0 || !m_parser->p.chunked()))
        return refuse(501, QStringLiteral("Only chunked transfer coding is accepted"));
    m_keepAlive = m_parser->p.keep_alive();
    m_webSocket = m_request.method == "GET" && hasToken(m_request.header("Upgrade"), "websocket");
    const bool hasBody = m_parser->p.chunked() || m_parser->p.content_length().value_or(0) > 0;
    m_expectsContinue = hasBody && !m_http10 && m_request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0;
    m_headDone = true;
    // From here the body is read as far as each piece goes.
    m_parser->p.eager(true);
    return Step::head;
}

RequestReader::Step RequestReader::readBody(QByteArrayView in, qsizetype* used)
{
    auto& p = m_parser->p;
    while (!p.is_done()) {
        const QByteArrayView rest = in.sliced(*used);
        if (rest.isEmpty())
            return Step::more;
        boost::beast::error_code ec;
        std::size_t n = 0;
        if (const auto thrown = put(p, rest, &n, &ec)) {
            m_refusal = *thrown;
            return Step::refused;
        }
        *used += qsizetype(n);
        if (ec == http::error::body_limit)
            return refuseTooLarge();
        if (ec == http::error::header_limit && (p.fieldTooLong || p.trailerTooLong))
            return refuseLongTrailer();
        if (ec == http::error::need_more) {
            if (n == 0 && rest.size() >= kStuckLimit && atLastChunk(rest))
                return refuseLongTrailer();
            if (n == 0 && rest.size() >= kStuckLimit)
                return refuse(400, QStringLiteral("Malformed chunked body"));
            if (n == 0)
                return Step::more;
            continue;
        }
        if (ec)
            return refuse(400, QStringLiteral("Malformed request body (%1)").arg(QString::fromStdString(ec.message())));
        if (n == 0 && !p.is_done())
            return Step::more;
    }
    return Step::done;
}

} // namespace tvb
