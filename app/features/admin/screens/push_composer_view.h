/*
 * Declares a view whose widgets are made once and then refreshed by each render call, with the
 * private show methods redrawing single parts. The lasting input lives in the frame's fields;
 * members here hold widgets and what was last drawn.
 */
#pragma once
// The console's push composer: templates, the message fields with a live preview, the choice
// between all users and picked merchants, and the history of sends.
#include "console_view.h"

#include <QCoro/QCoroTask>

class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QBoxLayout;
class QVBoxLayout;

namespace tv::admin {

class PushMerchantPickModel;

class PushComposerView : public ConsoleView {
    Q_OBJECT
public:
    PushComposerView(ConsoleFrame& frame, QWidget* parent);
    void render(const AdminState& state) override;

    // The send button's action.
    QCoro::Task<> handleSendNotification();

    // The label names the chip; title and body are what applyTemplate copies into the message.
    struct Template {
        QString label;
        QString title;
        QString body;
    };
    static const QList<Template>& templates();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTemplate(const Template& t);
    void setTarget(bool allUsers);
    void selectAllVisible();
    void clearSelection();
    void showPreview();
    void showSelection();
    void showHistory(const QList<NotificationRecord>& history);
    void restyle();

    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_body = nullptr;
    // Kept as a QBoxLayout because resizeEvent changes its direction.
    QBoxLayout* m_targets = nullptr;
    QPushButton* m_allUsers = nullptr;
    QPushButton* m_selective = nullptr;
    QWidget* m_selectionBox = nullptr;
    QLabel* m_selectionLabel = nullptr;
    QLineEdit* m_search = nullptr;
    QStackedWidget* m_listStack = nullptr;
    QListView* m_list = nullptr;
    PushMerchantPickModel* m_model = nullptr;
    QPushButton* m_send = nullptr;
    QLabel* m_previewTitle = nullptr;
    QLabel* m_previewBody = nullptr;
    QVBoxLayout* m_historyRows = nullptr;
    // Copy of the last drawn list, which render compares to avoid needless rebuilding.
    QList<NotificationRecord> m_shownHistory;
    bool m_historyShown = false;
    bool m_sending = false;
    bool m_darkShown = false;
    // Tells a first restyle from an unchanged light palette, since m_darkShown also starts false.
    bool m_styled = false;
};

} // namespace tv::admin
