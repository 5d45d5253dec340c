#pragma once
// The strip over every page while the server has ended this PC's session: it says so, and
// leads to the sign-in that lets the waiting changes go.
#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

class SessionEndedBar : public QFrame {
    Q_OBJECT
public:
    explicit SessionEndedBar(QWidget* parent = nullptr);
    QLabel* textLabel() const { return m_text; }

private:
    void refresh(bool justEnded);

    QLabel* m_text;
};

} // namespace tv
