#pragma once
// One module tile of the desktop home and its all-modules dialog: the module's icon on a tinted
// square, its name in bold and its line under it, a "Soon" mark when the module comes later; it
// reacts to hover and a click (clicked()), and keeps its width-to-height ratio.
#include "desktop_modules.h"

#include <QtWidgets/QAbstractButton>

class QLabel;

namespace tv {

class DesktopModuleTile : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        bool dark = false;
        bool centred = false;  // the dialog centres the icon and the texts
        double aspect = 1.32;  // width to height
        int iconTintPercent = 12;
    };
    DesktopModuleTile(const DesktopModule& module, Look look, QWidget* parent = nullptr);

    const DesktopModule& module() const { return m_module; }
    bool marksSoon() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // A tile's height at the width: its ratio, but never below what its icon and texts need.
    static int heightFor(int width, double aspect);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    DesktopModule m_module;
    Look m_look;
    void placeSoonMark();

    QLabel* m_soon = nullptr;
};

} // namespace tv
