#pragma once
// A page that is one widget on narrow windows and another from a width on. It builds the one its
// width calls for once it is laid out, and builds anew when the width crosses the breakpoint.
#include <QtWidgets/QWidget>

#include <functional>

namespace tv {

class BreakpointPage : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*()>;

    BreakpointPage(int wideFrom, Builder narrow, Builder wide, QWidget* parent = nullptr);

    // Null until the page was first laid out.
    QWidget* current() const { return m_current; }
    bool isWide() const { return m_wide; }

    // The wide form gives way to the narrow one below the breakpoint, so while it shows the
    // page asks for no width of its own: the window can narrow until the narrow form takes over
    // (and then asks for what that one needs).
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void follow();

    int m_wideFrom;
    Builder m_narrow;
    Builder m_wideBuilder;
    QWidget* m_current = nullptr;
    bool m_wide = false;
};

} // namespace tv
