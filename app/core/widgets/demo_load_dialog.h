#pragma once
// The question a demo loader asks before it writes anything: what will be saved and where, with
// "Cancel" and the loader's own button.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

class QWidget;

namespace tv {

struct DemoLoadQuestion {
    // The widgets are named after it: <name>Dialog, <name>Text, <name>Cancel and <name>Load.
    QString name;
    // Already translated.
    QString title;
    QString text;
    QString cancelLabel;
    QString loadLabel;
};

// Asks over the screen and waits; true only when the load button was pressed.
QCoro::Task<bool> askToLoadDemo(QWidget* screen, DemoLoadQuestion question);

} // namespace tv
