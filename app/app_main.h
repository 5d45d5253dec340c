#pragma once
#include <QCoro/QCoroTask>

class QWidget;

namespace tv {

// The application's entry: runs the start-up sequence and puts the root view into the window.
QCoro::Task<> appMain(QWidget* window);

// Registers the pages that features have built; the rest show placeholders.
void registerPages();

} // namespace tv
