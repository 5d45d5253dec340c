#pragma once
#include "modal_overlay.h"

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

protected:
    // The body as the sheet's one scrolling column (down only), on the sheet's own surface.
    QScrollArea* addScrollingBody(QWidget* body, const QString& name);
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;

private:
    QVBoxLayout* m_content;
};

} // namespace tv
