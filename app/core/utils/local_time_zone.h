#pragma once
// Unless TZ is set, the C library looks at the time-zone file again before every local-time
// conversion: a file-system call per date, and a catalogue of 100,000 products holds 200,000
// dates. Naming the default file in TZ keeps the same zone (Qt reads ":/etc/localtime" as the
// system's zone) and lets the file be read once per run; a zone changed while the program runs
// is taken up at its next start. Call first in main, before any thread starts.
#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

namespace tv {

inline void readLocalTimeZoneOnce()
{
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}

} // namespace tv
