#pragma once
// A list of searched products asks for more as it is scrolled within a screen of its end. A
// template over the list's scroll bar (a QScrollBar), so the store's folder needs no widgets.
#include "features/products/state/counter_search_notifier.h"

#include <QtCore/QPointer>

namespace tv {

template <typename ScrollBar>
void askMoreNearTheEnd(CounterSearchNotifier& found, ScrollBar& bar)
{
    const auto nearTheEnd = [found = QPointer<CounterSearchNotifier>(&found), bar = &bar] {
        if (found && bar->value() >= bar->maximum() - bar->pageStep())
            found->askMore();
    };
    QObject::connect(&bar, &ScrollBar::valueChanged, &found, nearTheEnd);
    QObject::connect(&bar, &ScrollBar::rangeChanged, &found, nearTheEnd);
}

} // namespace tv
