#pragma once
// Tells readers of the bill book that it changed: the invoice store tells it of every bill it
// saves, edits, deletes or restores and of every bill that arrives from another counter, so a
// reader below the store (the cashier reports) reads the bills again only then, not after every
// write of the file.
#include <QtCore/QObject>
#include <QtCore/QString>

namespace tv {

class BillBookRelay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The bill with this id changed (empty: several or unknown bills).
    void tell(const QString& billId) { emit billsChanged(billId); }

signals:
    void billsChanged(const QString& billId);
};

} // namespace tv
