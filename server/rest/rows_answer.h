#pragma once
// The rows of a statement as the client asked for them: a JSON array written out while the rows
// arrive (never held whole when the request can stream), or exactly one object.
#include "http/http_types.h"

namespace tvb {

class RowsAnswer {
public:
    // asObject: the client asked for exactly one row as an object (PGRST116 otherwise).
    RowsAnswer(const Request& request, int status, bool asObject);

    // One row's JSON object; false once the client is gone.
    bool add(QByteArrayView rowJson);
    Response finish();

private:
    AnswerStream* m_stream;
    int m_status;
    bool m_asObject;
    qint64 m_rows = 0;
    QByteArray m_body; // when nothing streams, and an object answer's row
};

} // namespace tvb
