/*
 * Connects a scroll bar to a product search, so that coming within a page step of the end asks for
 * more.
 */
#include "counter_search_scroll.h"

#include "features/products/state/counter_search_notifier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QScrollBar>

namespace tv {

void askMoreNearTheEnd(CounterSearchNotifier& found, QScrollBar& bar)
{
    const auto nearTheEnd = [found = QPointer<CounterSearchNotifier>(&found), bar = &bar] {
        // With a maximum of 1000 and a page step of 200, asking starts at 800.
        if (found && bar->value() >= bar->maximum() - bar->pageStep())
            found->askMore();
    };
    QObject::connect(&bar, &QScrollBar::valueChanged, &found, nearTheEnd);
    QObject::connect(&bar, &QScrollBar::rangeChanged, &found, nearTheEnd);
}

} // namespace tv
