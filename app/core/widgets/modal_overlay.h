#pragma once
#include <QtWidgets/QDialog>

class QPainter;

namespace tv {

struct ThemeColors;

// What sheets and dialogs share: a modal layer inside the parent's window, over the part of it
// that is on the screen, a dimmed scrim around one panel, and closing by Escape or a click on the
// scrim (reject) while dismissible. Being part of the window, the scrim dims the page whether or
// not a compositor runs, and the layer moves and sizes with the window. Without a parent it is a
// small window of its own.
class ModalOverlay : public QDialog {
    Q_OBJECT
public:
    explicit ModalOverlay(QWidget* parent = nullptr);

    void setDismissible(bool dismissible) { m_dismissible = dismissible; }
    bool isDismissible() const { return m_dismissible; }
    // On: the overlay keeps the dark look whatever the application's theme, for sheets and the
    // dialogs they open that have a look of their own.
    void setAlwaysDark(bool alwaysDark);
    bool isAlwaysDark() const { return m_alwaysDark; }
    // The colours the panel is painted in: the current theme's, or the dark ones.
    const ThemeColors& panelColors() const;
    // The widget that holds the sheet's or the dialog's content.
    QWidget* panel() const { return m_panel; }

    void done(int result) override;

protected:
    // Where the panel goes inside an overlay of this size.
    virtual QRect panelGeometry(const QSize& overlay) const = 0;
    // Paints the panel's background under its children.
    virtual void paintPanel(QPainter& p, const QRectF& box) = 0;
    void placePanel();

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void coverHost();
    void focusPanel();

    QWidget* m_panel;
    QWidget* m_host = nullptr;
    bool m_dismissible = true;
    bool m_alwaysDark = false;
    // Set by the first done() until the overlay is shown again.
    bool m_closing = false;
};

} // namespace tv
