#pragma once
// The card at the top of the POS settings screen that leads to the printer studio: the whole
// card answers a click, Enter or Space.
#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

class PosSettingsStudioCard : public QFrame {
    Q_OBJECT
public:
    explicit PosSettingsStudioCard(QWidget* parent = nullptr);

signals:
    void opened();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void restyle();

    QLabel* m_printer;
    QLabel* m_forward;
};

} // namespace tv
