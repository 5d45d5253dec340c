#pragma once
// The desktop launcher of every module and tool: a grid of twenty-two tiles, four a row, that
// scrolls under its header when the window is low. A tile closes the dialog, then opens its
// page on top of the home or its tool over it.
#include "core/widgets/modal_overlay.h"

#include <QCoro/QCoroTask>

class QLayout;
class QScrollArea;

namespace tv {

class DesktopModuleTile;

class DesktopAllModulesDialog : public ModalOverlay {
    Q_OBJECT
public:
    explicit DesktopAllModulesDialog(QWidget* parent = nullptr);

    // Opens the dialog over the context's window and completes once it has closed.
    static QCoro::Task<> show(QWidget* context);

    QList<DesktopModuleTile*> tiles() const;
    QScrollArea* grid() const { return m_scroll; }

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;

private:
    void build();

    bool m_dark = false;
    QWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLayout* m_header = nullptr;
};

} // namespace tv
