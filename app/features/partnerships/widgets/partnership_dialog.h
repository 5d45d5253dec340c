#pragma once
// The workspace's dialogs: a titled dialog with a line for the reason a save failed. Its save
// button runs one action at a time: busy (a second press does nothing) and the dialog not closable
// while it runs; a failure keeps the dialog open with its inputs and says why; success closes it
// as accepted. The success message and the invalidations come after the write, from the caller.
#include "core/widgets/app_dialog.h"

#include <QCoro/QCoroTask>

#include <functional>

class QLabel;

namespace tv {

class PartnershipDialog : public AppDialog {
    Q_OBJECT
public:
    // The action's answer: empty when it was done, else the reason, as the user reads it.
    using Action = std::function<QCoro::Task<QString>()>;

    explicit PartnershipDialog(const QString& title, QWidget* parent = nullptr);

    // Shown under the content; an empty text hides the line.
    void showError(const QString& text);
    QLabel* errorLine() const { return m_error; }

    // Adds the "Cancel" action (rejects) and the save action, which runs `action` on a press.
    KitButton* addCancel(const QString& text);
    KitButton* addSave(const QString& text, Action action, ButtonKind kind = ButtonKind::filled);
    KitButton* saveButton() const { return m_save; }
    // Runs on a press before the action: false keeps the dialog open without running it, the
    // check having shown its message where the input is.
    void setCheck(std::function<bool()> check) { m_check = std::move(check); }
    bool isRunning() const { return m_running; }
    // Set once the dialog has saved or closed: a press that still reaches it runs nothing.
    bool isDone() const { return m_done; }

    // Runs the action as a press of the save button does; false when it did not succeed (or
    // another run was under way).
    QCoro::Task<bool> run();

private:
    QLabel* m_error = nullptr;
    KitButton* m_cancel = nullptr;
    KitButton* m_save = nullptr;
    Action m_action;
    std::function<bool()> m_check;
    bool m_running = false;
    bool m_done = false;
};

} // namespace tv
