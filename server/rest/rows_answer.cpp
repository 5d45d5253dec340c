/*
 * Gathers a statement's rows, one add for each and then one finish, into a JSON array that is
 * streamed or held, or into a single object.
 */
#include "rows_answer.h"

#include "http/answer_stream.h"
#include "http/api_error.h"

namespace tvb {

// An object answer does not stream, since its status depends on the final row count.
RowsAnswer::RowsAnswer(const Request& request, int status, bool asObject)
    : m_stream(asObject ? nullptr : request.stream), m_status(status), m_asObject(asObject)
{
}

bool RowsAnswer::add(QByteArrayView rowJson)
{
    ++m_rows;
    if (m_asObject) {
        // Only counted past the first: the answer is an error then.
        if (m_rows == 1)
            m_body = rowJson.toByteArray();
        return true;
    }
    const char* separator = m_rows == 1 ? "[" : ",";
    if (!m_stream) {
        m_body += separator;
        m_body += rowJson;
        return true;
    }
    // The status goes out with the first row, so an empty result has begun nothing and finish can
    // still answer a plain [].
    if (m_rows == 1)
        m_stream->begin(m_status, "application/json");
    return m_stream->write(separator) && m_stream->write(rowJson);
}

Response RowsAnswer::finish()
{
    if (m_asObject) {
        if (m_rows != 1)
            throw ApiError(406, "PGRST116", QStringLiteral("JSON object requested, multiple (or no) rows returned"),
                           QStringLiteral("The result contains %1 rows").arg(m_rows));
        return Response::raw(m_body, m_status);
    }
    if (m_rows == 0)
        return Response::raw("[]", m_status);
    if (!m_stream)
        return Response::raw(m_body + ']', m_status);
    m_stream->write("]");
    return Response::streamedBody();
}

} // namespace tvb
