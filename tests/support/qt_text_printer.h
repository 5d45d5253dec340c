#pragma once
// Lets GoogleTest print texts (and lists of them) as text rather than as raw bytes.
#include <QtCore/QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
