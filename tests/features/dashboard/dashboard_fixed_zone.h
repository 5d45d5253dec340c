#pragma once
// Reads local dates in one fixed zone for the life of a test, whatever the machine's zone, and
// puts the machine's zone back after it.
#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <ctime>

namespace tv::test {

class DashboardFixedZone {
public:
    // A POSIX zone text: "PKT-5" is five hours ahead of UTC, without summer time.
    explicit DashboardFixedZone(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~DashboardFixedZone()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    DashboardFixedZone(const DashboardFixedZone&) = delete;
    DashboardFixedZone& operator=(const DashboardFixedZone&) = delete;

private:
    bool m_had;
    QByteArray m_before;
};

} // namespace tv::test
