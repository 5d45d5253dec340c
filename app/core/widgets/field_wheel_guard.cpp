/*
 * Watches all events of the application through one filter. A wheel event over an unfocused field
 * is kept from that field, and a field's Polish event is used to adjust its focus policy.
 * install() adjusts the fields that exist already, since those polished earlier would not come by
 * again.
 */
#include "field_wheel_guard.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>

namespace tv {

namespace {

QWidget* valueField(QObject* object)
{
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return combo;
    return qobject_cast<QAbstractSpinBox*>(object);
}

// An editable combo box or a spin box keeps its focus in its own line edit.
bool holdsFocus(const QWidget& field)
{
    const QWidget* focused = QApplication::focusWidget();
    return field.hasFocus() || (focused && field.isAncestorOf(focused));
}

class FieldWheelWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Polish arrives after construction, so the casts see the field's full type.
        if (event->type() == QEvent::Polish) {
            if (QWidget* field = valueField(watched))
                FieldWheelGuard::apply(*field);
        } else if (event->type() == QEvent::Wheel) {
            // Filtered but not accepted: the application hands the wheel on to the field's parents.
            if (QWidget* field = valueField(watched); field && !holdsFocus(*field)) {
                event->ignore();
                return true;
            }
        }
        return false;
    }
};

} // namespace

void FieldWheelGuard::apply(QWidget& field)
{
    // Other policies stay as they are, so a field set to take no focus does not gain any.
    if (field.focusPolicy() == Qt::WheelFocus)
        field.setFocusPolicy(Qt::StrongFocus);
}

void FieldWheelGuard::install()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Makes a second call harmless, and turns null when the application deletes the watcher.
    static QPointer<QObject> watcher;
    if (!app || watcher)
        return;
    watcher = new FieldWheelWatcher(app);
    app->installEventFilter(watcher);
    for (QWidget* widget : QApplication::allWidgets())
        if (QWidget* field = valueField(widget))
            apply(*field);
}

} // namespace tv
