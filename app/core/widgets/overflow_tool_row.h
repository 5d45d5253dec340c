#pragma once
// A row of tool buttons for a narrow bar: the tools that fit show in the row, in their order, and
// the rest wait behind a "more" button whose menu lists them by their tooltips (or texts). The
// row asks for no more width than that button, so the bar around it can narrow to phone width
// without losing a tool.
#include <QtWidgets/QWidget>

class QAbstractButton;
class QMenu;
class QToolButton;

namespace tv {

class OverflowToolRow : public QWidget {
    Q_OBJECT
public:
    OverflowToolRow(const QIcon& moreIcon, const QString& moreTip, QWidget* parent = nullptr);

    // Takes the tool into the row, after the ones already there. A kept tool stays in the row
    // while the row has room for it and the more button, before any other is shown.
    void addTool(QAbstractButton* tool, bool keep = false);
    // Deletes every tool (later, so a tool may clear the row from its own click).
    void clearTools();
    void setSpacing(int spacing);

    QList<QAbstractButton*> tools() const { return m_tools; }
    // The tools that did not fit and wait in the menu.
    QList<QAbstractButton*> overflowed() const;
    QToolButton* moreButton() const { return m_more; }
    QMenu* moreMenu() const { return m_menu; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void relayout();
    void fillMenu();
    int rowHeight() const;

    QList<QAbstractButton*> m_tools;
    QList<bool> m_keep;
    QToolButton* m_more;
    QMenu* m_menu;
    int m_spacing = 2;
};

} // namespace tv
