#include "text_label.h"

#include <QtWidgets/QLabel>

namespace tv {

QLabel* textLabel(const QString& text, const char* look, QWidget* parent, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("tvText", look);
    label->setWordWrap(true);
    if (alignment)
        label->setAlignment(alignment);
    return label;
}

} // namespace tv
