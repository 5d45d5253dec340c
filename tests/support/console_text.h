#pragma once
// What a server has written so far to a console file the test gave it (codes, notices).
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdio>

namespace tv::test {

inline QString consoleTextOf(std::FILE* console)
{
    std::fflush(console);
    std::rewind(console);
    QByteArray all;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, console)) > 0)
        all.append(buffer, qsizetype(n));
    // Later lines are appended after what was read.
    std::fseek(console, 0, SEEK_END);
    return QString::fromUtf8(all);
}

} // namespace tv::test
