#pragma once
// When a stock screen's page (or another reader of the file's products) is read again after the product store publishes: only when the local
// file took a write since the page last began a read, so a publish that wrote nothing (a reload
// of the same list) reads nothing, and of a burst of publishes after one write only the first.
#include "core/providers/notifier.h"

#include <QtCore/QObject>

#include <functional>
#include <utility>

namespace tv {

class AppContext;

class StockFileWatch : public QObject {
    Q_OBJECT
public:
    // readAgain asks the page to read; every read the page begins counts as having seen the file.
    template <typename Page>
    StockFileWatch(AppContext& context, Page* page, std::function<void()> readAgain)
        : StockFileWatch(context, static_cast<QObject*>(page), std::move(readAgain))
    {
        connect(page, &Notifier::changed, this, [this, page] {
            if (page->state().isLoading())
                m_seen = stamp();
        });
    }

    // For a reader without a loading state: it says seen() as each of its reads begins.
    StockFileWatch(AppContext& context, QObject* page, std::function<void()> readAgain);
    void seen() { m_seen = stamp(); }

private:
    // What the file has taken so far: another connection's commits, and this one's own changes.
    using Stamp = std::pair<qint64, qint64>;
    Stamp stamp() const;
    void check();

    AppContext& m_context;
    std::function<void()> m_readAgain;
    Stamp m_seen;
};

} // namespace tv
