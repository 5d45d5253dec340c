#pragma once
// The cashier the cloud mirror knows bills by (invoice_cashier_meta), for bills whose row has no
// name of its own: the page shows that name, so the search, the cashier filter and the drop-down
// follow it. Worked out once per document, not for every page read.
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <memory>

namespace tv {

struct MirrorCashiers {
    // One name as reports group bills (normalizeReportCashierName) and the bills it names, as a
    // JSON array of ids for `IN (SELECT value FROM json_each(?))`.
    struct Name {
        QString reported;
        QString ids;
    };
    // Every bill the mirror names, as one such array.
    QString named;
    // In the order the document first names them.
    QList<Name> names;

    bool isEmpty() const { return names.isEmpty(); }

    // As the overlay fills a bill's gap: a null or missing name names nothing.
    static MirrorCashiers of(const QJsonValue& meta);
    // How many documents of() has walked in this process; tests count them.
    static quint64 walks();
};

// The last document's cashiers, kept until the mirror holds another: a document equal to the last
// one (a shared copy of it compares at once) is not walked again. Safe on any thread.
class MirrorCashierCache {
public:
    std::shared_ptr<const MirrorCashiers> of(const QJsonValue& meta);

private:
    QMutex m_lock;
    QJsonValue m_meta;
    std::shared_ptr<const MirrorCashiers> m_cashiers;
};

} // namespace tv
