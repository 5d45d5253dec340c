#pragma once
// A row of controls that stands them one under another where the one line does not fit, so a
// row of long labels (Roman Urdu's run long) never holds the window wider than a phone.
#include <QtWidgets/QWidget>

class QBoxLayout;

namespace tv {

class StackingRow : public QWidget {
    Q_OBJECT
public:
    explicit StackingRow(QWidget* parent = nullptr);

    // Takes the row's widgets and layouts, in reading order.
    QBoxLayout* row() const { return m_row; }
    bool isStacked() const;

    // What the stacked arrangement needs: the row asks for no more width than its widest item.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A label that changed its text or a control shown or hidden asks again whether one line fits.
    bool event(QEvent* event) override;

private:
    int oneLineWidth() const;
    void place();

    QBoxLayout* m_row;
};

} // namespace tv
