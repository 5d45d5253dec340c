#pragma once
// The enlarged look at an attached picture: at most 800 by 600, 40 pixels from the window's edges,
// the picture fitted inside a view that pans by dragging and zooms with the wheel or + and -.
#include "core/widgets/modal_overlay.h"

#include <QtGui/QImage>

#include <functional>

class QGraphicsView;
class QToolButton;

namespace tv {

class AttachmentEnlargedView : public ModalOverlay {
    Q_OBJECT
public:
    // A null picture shows the placeholder.
    AttachmentEnlargedView(QImage picture, bool dark, std::function<void()> openExternally, QWidget* parent = nullptr);

    static constexpr double kMinZoom = 0.8;
    static constexpr double kMaxZoom = 2.5;

    double zoom() const { return m_zoom; }
    void zoomBy(double factor);
    QToolButton* externalButton() const { return m_external; }
    QToolButton* closeButton() const { return m_close; }

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QImage m_picture;
    bool m_dark;
    QGraphicsView* m_view = nullptr;
    QToolButton* m_external;
    QToolButton* m_close;
    double m_zoom = 1;
};

} // namespace tv
