#pragma once
// The body of a page whose module comes in a later version: a plain note under the frame's
// header, or, where the frame is not shown, under a bar with the page's title that goes back
// (or opens the drawer when there is nothing to go back to).
#include <QtWidgets/QWidget>

class QLabel;
class QToolButton;

namespace tv {

class ComingLaterPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNote = QStringLiteral("Coming in a later version");

    ComingLaterPage(const QString& title, QWidget* parent = nullptr);

    // Shows the page's own bar (no frame around it) or hides it.
    void setOwnBarVisible(bool visible);
    // A row of buttons under the note: what the page already offers before its module comes.
    void addActions(const QList<QWidget*>& buttons);
    QWidget* ownBar() const { return m_bar; }
    QToolButton* leadingButton() const { return m_leading; }
    bool leadingGoesBack() const { return m_goesBack; }

private:
    QWidget* m_bar;
    QToolButton* m_leading;
    bool m_goesBack = false;
};

} // namespace tv
