#pragma once
// How names and values are written into a table query: identifiers checked, values turned into
// text, list items quoted, and every value percent-encoded so "+", "&" or "#" arrive as typed.
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace tv::query_encoding {

// [A-Za-z_][A-Za-z0-9_]*: the only names that may reach a URL path or a filter key.
bool isIdentifier(const QString& name);
// A filter value as text: null, true/false, ISO dates, shortest round-trip numbers.
QString valueText(const QVariant& value);
// An item of in.(...) or of an or/and group: double-quoted (with backslash escapes) when it
// holds , ( ) " or \, or is empty, so the server does not split it.
QString listItem(const QString& text);
// Percent-encodes one query value; the grammar's own * , ( ) . : ! stay readable.
QString encode(const QString& value);
// A select list without the spaces outside quotes: "*, items(*)" -> "*,items(*)".
QString compactSelect(const QString& columns);

} // namespace tv::query_encoding
