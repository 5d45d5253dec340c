#pragma once
// Rows of plain columns written as JSON here rather than by the database: pulls of tens of
// thousands of rows are the sync engine's daily bread. Knows its columns from the first row;
// refuses a column whose type needs the database's own JSON form.
#include "pg/pg_connection.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace tvb {

class PlainRows {
public:
    // Learns the columns of the result; false when one of them is not plain.
    bool prepare(const PgResult& r);
    bool ready() const { return m_ready; }
    // Row i as a JSON object.
    void append(QByteArray& out, const PgResult& r, int i) const;

private:
    enum Kind { text, number, boolean, json };

    QList<Kind> m_kinds;
    QList<QByteArray> m_names;
    bool m_ready = false;
};

} // namespace tvb
