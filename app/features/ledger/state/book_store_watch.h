#pragma once
// Follows the stores whose writes change what a read of the books shows: those in the scope now
// and those made into it later. A read is asked for once per turn of the event loop, however many
// stores changed.
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>

namespace tv {

class ProviderScope;

class BookStoreWatch : public QObject {
    Q_OBJECT
public:
    using Follows = std::function<bool(QObject* store)>;
    BookStoreWatch(ProviderScope& scope, Follows follows, std::function<void()> changed, QObject* parent = nullptr);

    // The stores of the entries: the ledger, the cash book, the expenses.
    static bool isEntryStore(QObject* store);

private:
    void follow(QObject* store);

    Follows m_follows;
    QTimer m_soon;
};

} // namespace tv
