#pragma once
#include <QCoro/QCoroTask>

#include <functional>

class QWidget;

namespace tv {

// The application's entry: runs the start-up sequence and puts the root view into the window.
// `firstFrame` runs once, a turn after the root view's first page is in and the window's layout
// has placed it; never after the window is gone.
QCoro::Task<> appMain(QWidget* window, std::function<void()> firstFrame = {});

// Registers the pages that features have built; the rest show placeholders.
void registerPages();

} // namespace tv
