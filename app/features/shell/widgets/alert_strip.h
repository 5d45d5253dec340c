#pragma once
// A strip over every page that says something is wrong for the whole window, in white on the
// error colour (light and dark alike), with the actions that put it right beside the words.
#include <QtWidgets/QFrame>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace tv {

class AlertStrip : public QFrame {
    Q_OBJECT
public:
    AlertStrip(const QString& objectName, const QString& textName, QWidget* parent = nullptr);
    QLabel* textLabel() const { return m_text; }

protected:
    // A white outlined button at the strip's end.
    QPushButton* addAction(const QString& text, const QString& objectName);

private:
    QLabel* m_text;
    QHBoxLayout* m_row;
};

} // namespace tv
