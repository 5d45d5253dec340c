#pragma once
// What a test may ask of a driven counter: find a visible widget by its object name (dialogs and
// sheets on top first), click it, type into it, read its text, and read where the router stands.
#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>

class QWidget;

namespace tv::driver {

class Commands {
public:
    explicit Commands(QWidget& window) : m_window(window) {}

    // One command line in, one answer out: {"ok": true, "value": …} or {"ok": false, "error": …}.
    QByteArray run(const QByteArray& line);

private:
    QJsonObject perform(const QJsonObject& command);

    QWidget& m_window;
};

} // namespace tv::driver
