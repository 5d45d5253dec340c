#pragma once
// Counts the connections whose request is taking long to arrive, per client address and in all, so
// that a few addresses sending a byte now and then cannot hold every place the server has.
#include <QtCore/QHash>
#include <QtCore/QString>

namespace tvb {

class SlowRequests {
public:
    enum class Admit { yes, overClient, overTotal };

    SlowRequests(int perClient, int total) : m_perClient(perClient), m_total(total) {}

    // A request of peer became slow: counted when within both limits.
    Admit admit(const QString& peer);
    // A counted request arrived whole, or its connection ended.
    void release(const QString& peer);
    int count() const { return m_count; }

private:
    int m_perClient;
    int m_total;
    int m_count = 0;
    QHash<QString, int> m_byClient;
};

} // namespace tvb
