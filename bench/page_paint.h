#pragma once
// A page as a user first meets it: built, laid out at the window's size, shown and painted once.
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

namespace tv::bench {

// Milliseconds from building the page to its first full paint.
inline double buildAndPaint(const std::function<QWidget*()>& build, int width = 1366, int height = 768)
{
    QElapsedTimer t;
    t.start();
    std::unique_ptr<QWidget> page(build());
    page->resize(width, height);
    page->show();
    QApplication::processEvents();
    (void)page->grab();
    const double ms = t.nsecsElapsed() / 1e6;
    page.reset();
    QApplication::processEvents();
    return ms;
}

} // namespace tv::bench
