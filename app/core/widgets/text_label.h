#pragma once
// A wrapping text in one of the theme's text looks ("displayLarge", "bodyMedium", ...), which the
// application style sheet colours and sizes.
#include <QtCore/Qt>

class QLabel;
class QString;
class QWidget;

namespace tv {

QLabel* textLabel(const QString& text, const char* look, QWidget* parent, Qt::Alignment alignment = {});

} // namespace tv
