#include "text_label.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

// Keeps a label's text at the start of the reading direction: on the right in a right-to-left
// window even when the text itself is English, which would otherwise sit on the left.
class ReadingSide : public QObject {
public:
    explicit ReadingSide(QLabel* label) : QObject(label) { apply(label); }

    static void apply(QLabel* label)
    {
        const Qt::Alignment vertical = label->alignment() & Qt::AlignVertical_Mask;
        label->setAlignment(Qt::AlignAbsolute | (label->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | vertical);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutDirectionChange)
            apply(static_cast<QLabel*>(watched));
        return false;
    }
};

} // namespace

QLabel* textLabel(const QString& text, const char* look, QWidget* parent, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("tvText", look);
    label->setWordWrap(true);
    if (alignment) {
        label->setAlignment(alignment);
    } else {
        auto* side = new ReadingSide(label);
        label->installEventFilter(side);
    }
    return label;
}

} // namespace tv
