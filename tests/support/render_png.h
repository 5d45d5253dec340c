#pragma once
// Saves a picture of a widget for looking at it: under $TALVORO_SHOTS, or build/shots.
#include <QtCore/QString>

class QWidget;

namespace tv::test {

// Lays the widget out at the size, paints it and writes <name>.png; answers the file's path.
QString renderPng(QWidget& widget, const QString& name, int width = 1280, int height = 800);

} // namespace tv::test
