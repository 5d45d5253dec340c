#pragma once
// Where a handler writes an answer while producing it, so an answer of any size never sits whole
// in memory: small ones are still sent with their length, long ones go out in chunks as they come.
#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

namespace tvb {

class AnswerStream {
public:
    virtual ~AnswerStream() = default;
    // Once, before the first write.
    virtual void begin(int status, const QByteArray& contentType) = 0;
    // Appends to the body, waiting while the client is behind; false once the client is gone
    // (the handler stops producing).
    virtual bool write(QByteArrayView bytes) = 0;
};

} // namespace tvb
