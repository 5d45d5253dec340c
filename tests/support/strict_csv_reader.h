#pragma once
// A CSV reader as strict as RFC 4180 is: a field is either plain (no double quote, no CR or LF
// inside) or wholly in double quotes with inner quotes doubled, and a closing quote is followed
// by a comma or the record's end. Records end with LF or CRLF. Anything else is an error, so a
// writer that quotes too little fails the test instead of being read generously.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace tv::test {

struct StrictCsv {
    std::vector<QStringList> records;
    QString error; // empty when the whole text read
};

inline StrictCsv readStrictCsv(const QString& text)
{
    StrictCsv out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto fail = [&](const QString& why) {
        out.error = why + QStringLiteral(" at character ") + QString::number(i);
        return out;
    };
    // At a record's end: LF or CRLF, or the text's end.
    const auto lineEnd = [&](qsizetype at) { return at >= n || text[at] == u'\n' || (text[at] == u'\r' && at + 1 < n && text[at + 1] == u'\n'); };
    while (i < n) {
        QStringList record;
        for (;;) {
            QString field;
            if (text[i] == u'"') {
                ++i;
                for (;;) {
                    if (i >= n)
                        return fail(QStringLiteral("an unclosed quote"));
                    if (text[i] == u'"') {
                        if (i + 1 < n && text[i + 1] == u'"') {
                            field += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field += text[i++];
                }
                if (!(i < n && text[i] == u',') && !lineEnd(i))
                    return fail(QStringLiteral("text after a closing quote"));
            } else {
                while (i < n && text[i] != u',' && !lineEnd(i)) {
                    if (text[i] == u'"' || text[i] == u'\r' || text[i] == u'\n')
                        return fail(QStringLiteral("a quote or line break in a plain field"));
                    field += text[i++];
                }
            }
            record << field;
            if (i < n && text[i] == u',') {
                ++i;
                continue;
            }
            if (i < n)
                i += text[i] == u'\r' ? 2 : 1;
            break;
        }
        out.records.push_back(record);
    }
    return out;
}

} // namespace tv::test
