/*
 * Turns labels with automatic format detection into plain text ones, through an application-wide
 * event filter for new labels and one pass over those that exist.
 */
#include "plain_text_labels.h"

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

// Sees each widget once, when it is first polished: before it is shown or measured.
class LabelPolishWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto* label = qobject_cast<QLabel*>(watched))
                PlainTextLabels::apply(*label);
        // False lets the event travel on, so the label is still polished as usual.
        return false;
    }
};

} // namespace

void PlainTextLabels::apply(QLabel& label)
{
    if (label.textFormat() == Qt::AutoText)
        label.setTextFormat(Qt::PlainText);
}

void PlainTextLabels::install()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    static QPointer<QObject> watcher;
    if (!app || watcher)
        return;
    // The application owns the watcher; the QPointer clears with it, so a later application can
    // install again.
    watcher = new LabelPolishWatcher(app);
    app->installEventFilter(watcher);
    // Labels polished before the filter was set would otherwise be missed.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* label = qobject_cast<QLabel*>(widget))
            apply(*label);
}

} // namespace tv
