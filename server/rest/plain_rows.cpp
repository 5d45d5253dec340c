/*
 * Writes result rows as JSON objects straight from the column values PostgreSQL sent. prepare runs
 * once on a result, turning each column type into a kind and each name into a ready JSON string;
 * append then picks the form of a value by that kind. append needs a prepare that returned true,
 * because it reads both lists by column number, and it adds to the buffer without clearing it.
 */
#include "plain_rows.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tvb {

namespace {
// Runs of ordinary bytes are copied whole; only quotes, backslashes and control characters
// are escaped.
void appendString(QByteArray& out, QByteArrayView v)
{
    out += '"';
    const char* p = v.data();
    const char* end = p + v.size();
    const char* run = p;
    for (; p < end; ++p) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and fall under
        // 0x20.
        const auto u = static_cast<unsigned char>(*p);
        if (u >= 0x20 && *p != '"' && *p != '\\')
            continue;
        // For a"b this copies a, then the escaped quote is written and run restarts at b.
        out.append(run, p - run);
        if (u < 0x20) {
            static const char* hex = "0123456789abcdef";
            const char esc[6] = {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 15]};
            out.append(esc, 6);
        } else {
            const char esc[2] = {'\\', *p};
            out.append(esc, 2);
        }
        run = p + 1;
    }
    out.append(run, end - run);
    out += '"';
}
} // namespace

bool PlainRows::prepare(const PgResult& r)
{
    for (int c = 0; c < r.columns(); ++c) {
        switch (r.type(c)) {
        case 16: m_kinds << boolean; break;
        case 20: case 21: case 23: case 700: case 701: case 1700: m_kinds << number; break;
        case 114: case 3802: m_kinds << json; break;
        case 25: case 1043: case 1042: case 2950: case 1184: case 1114: case 1082: case 19: m_kinds << text; break;
        // Transaction ids (the change stamps pulls ask by) are strings in the database's JSON too.
        case 28: case 5069: m_kinds << text; break;
        default: return false;
        }
        // Wrapping the name in an array borrows Qt's escaping: ["id"] loses its brackets and
        // leaves "id".
        m_names << QJsonDocument(QJsonArray{QString::fromUtf8(r.name(c))}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    }
    m_ready = true;
    return true;
}

void PlainRows::append(QByteArray& out, const PgResult& r, int i) const
{
    out += '{';
    for (int c = 0; c < r.columns(); ++c) {
        if (c)
            out += ',';
        out += m_names[c];
        out += ':';
        if (r.isNull(i, c)) {
            out += "null";
            continue;
        }
        const QByteArrayView v = r.view(i, c);
        switch (m_kinds[c]) {
        case boolean:
            out += v == "t" ? "true" : "false";
            break;
        case number:
            // JSON has no such numbers, so they go out as strings.
            if (v == "NaN" || v == "Infinity" || v == "-Infinity") {
                out += '"';
                out += v;
                out += '"';
            } else {
                out += v;
            }
            break;
        case json:
            out += v;
            break;
        case text:
            appendString(out, v);
            break;
        }
    }
    out += '}';
}

} // namespace tvb
