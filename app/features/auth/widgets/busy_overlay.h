#pragma once
#include <QtWidgets/QWidget>

class QLabel;

namespace tv {

// Covers the whole of its parent while a sign-in is under way, so nothing underneath can be
// clicked: a dimmed page with a card holding a spinner, a title and a status line, given in
// English and shown in the chosen language.
class BusyOverlay : public QWidget {
    Q_OBJECT
public:
    BusyOverlay(const QString& title, const QString& status, QWidget* parent);

    void setStatus(const QString& status);
    QLabel* statusLabel() const { return m_status; }
    // Shown: over the whole parent and on top of its other children.
    void setActive(bool active);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QLabel* m_status;
};

} // namespace tv
