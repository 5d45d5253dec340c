#pragma once
#include "modal_overlay.h"
#include "buttons.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QPointer>

#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tv {

// A rounded card in the middle of the window: optional icon and title, the content, and a row of
// actions at the bottom right.
class AppDialog : public ModalOverlay {
    Q_OBJECT
public:
    explicit AppDialog(const QString& title = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setTitleIcon(std::optional<IconKind> icon);
    // 0: as wide as the content wants, between 320 and 560.
    void setFixedCardWidth(int width);
    // On: the content scrolls when it is taller than the window allows.
    void setScrollable(bool scrollable);

    QVBoxLayout* contentLayout() const { return m_contentLayout; }
    // Adds a button to the actions row; the caller connects it (accept(), reject() or its own).
    KitButton* addAction(const QString& text, ButtonKind kind = ButtonKind::text);
    QLabel* titleLabel() const { return m_title; }

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;

private:
    QWidget* m_titleIcon;
    QLabel* m_title;
    QWidget* m_header;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
    QScrollArea* m_scroll = nullptr;
    QHBoxLayout* m_actions;
    int m_fixedWidth = 0;
};

// Opens the dialog and waits until it closes; true when it was accepted. The dialog is deleted
// once the answer is in (a dialog deleting itself on close would leave the wait hanging).
QCoro::Task<bool> openAndAwaitAccepted(QPointer<AppDialog> dialog);
// Puts a calendar (named calendarName, days first to last) into the dialog, which has its own
// title and actions, opens it and answers the day picked by accepting or by a double click;
// none when it was turned down.
QCoro::Task<std::optional<QDate>> pickDayIn(QPointer<AppDialog> dialog, QString calendarName, QDate initial, QDate first, QDate last);

} // namespace tv
