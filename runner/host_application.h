#pragma once
#include <QtWidgets/QApplication>

namespace tv {

// The process's application object. An exception that escapes an event handler is handed to the
// application's framework-error hook instead of ending the process.
class HostApplication : public QApplication {
    Q_OBJECT
public:
    HostApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tv
