#include "partnership_dialog.h"

#include "core/theme/app_theme.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

PartnershipDialog::PartnershipDialog(const QString& title, QWidget* parent) : AppDialog(title, parent)
{
    m_error = textLabel(QString(), "bodySmall", this);
    m_error->setObjectName("partnershipDialogError");
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(KitTheme::colors().error.name()));
    m_error->hide();
    // The layer itself closes once; what is left is a press that arrives after the close (Cancel
    // then Save in one turn), which must not write behind a dialog that has gone.
    connect(this, &QDialog::finished, this, [this] {
        m_done = true;
        if (m_save)
            m_save->setEnabled(false);
    });
}

void PartnershipDialog::showError(const QString& text)
{
    // The line stays the last thing of the content, under whatever the dialog added since.
    contentLayout()->removeWidget(m_error);
    contentLayout()->addWidget(m_error);
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

KitButton* PartnershipDialog::addCancel(const QString& text)
{
    m_cancel = addAction(text, ButtonKind::text);
    m_cancel->setObjectName("partnershipDialogCancel");
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    return m_cancel;
}

KitButton* PartnershipDialog::addSave(const QString& text, Action action, ButtonKind kind)
{
    m_action = std::move(action);
    m_save = addAction(text, kind);
    m_save->setObjectName("partnershipDialogSave");
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(run()); });
    return m_save;
}

QCoro::Task<bool> PartnershipDialog::run()
{
    // Done once: a press that arrives after the success or the close does not write again.
    if (m_running || m_done || !m_action)
        co_return false;
    if (m_check && !m_check())
        co_return false;
    QPointer<PartnershipDialog> self(this);
    m_running = true;
    showError(QString());
    // Closing now would drop the answer of a write that goes on: the dialog waits for it.
    const bool dismissible = isDismissible();
    setDismissible(false);
    if (m_cancel)
        m_cancel->setEnabled(false);
    if (m_save)
        m_save->setBusy(true);
    const Action action = m_action;
    QString error;
    try {
        error = co_await action();
    } catch (...) {
        error = error_hooks::currentExceptionText();
    }
    if (!self)
        co_return error.isEmpty();
    self->m_running = false;
    self->setDismissible(dismissible);
    if (self->m_cancel)
        self->m_cancel->setEnabled(true);
    if (self->m_save)
        self->m_save->setBusy(false);
    if (!error.isEmpty()) {
        self->showError(error);
        co_return false;
    }
    self->m_done = true;
    self->accept();
    co_return true;
}

} // namespace tv

#include "moc_partnership_dialog.cpp"
