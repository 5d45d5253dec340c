#pragma once
#include "modal_overlay.h"

class QPainterPath;
class QScrollArea;
class QVBoxLayout;

namespace tv {

// A modal sheet that rises from the bottom edge of its parent window: full width up to a
// comfortable reading width (centred on wide windows), rounded top corners and a drag handle.
class BottomSheet : public ModalOverlay {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 560;

    explicit BottomSheet(QWidget* parent = nullptr);
    QVBoxLayout* contentLayout() const { return m_content; }

    // The outline of a panel resting on the bottom edge: rounded top corners, square bottom ones.
    static QPainterPath outlineOf(const QRectF& box, double corner);

protected:
    // The body as the sheet's one scrolling column (down only), on the sheet's own surface.
    QScrollArea* addScrollingBody(QWidget* body, const QString& name);
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;
    // The sheet's outline in the fill, with the drag handle in its colour.
    static void paintSheet(QPainter& p, const QRectF& box, const QColor& fill, const QColor& handle);

private:
    QVBoxLayout* m_content;
};

} // namespace tv
