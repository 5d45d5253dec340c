#pragma once
// A counter's product list asks for more products as it is scrolled within a screen of its end.
class QScrollBar;

namespace tv {

class CounterSearchNotifier;

void askMoreNearTheEnd(CounterSearchNotifier& found, QScrollBar& bar);

} // namespace tv
