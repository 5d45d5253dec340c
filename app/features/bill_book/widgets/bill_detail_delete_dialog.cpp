/*
 * Builds the yes-or-no question asked before a bill is moved to the Recycle Bin. The two buttons
 * end the dialog through accept and reject, so the answer is the dialog's result; nothing is
 * deleted here.
 */
#include "bill_detail_delete_dialog.h"

#include "features/pos/widgets/pos_dialog_keys.h"
#include "l10n/translate.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

BillDeleteDialog::BillDeleteDialog(const QString& billNumber, QWidget* parent) : AppDialog(translate(QStringLiteral("Delete Bill?")), parent)
{
    setObjectName("billDeleteDialog");
    auto* text = new QLabel(translate(QStringLiteral("Are you sure you want to move bill #%1 to the Recycle Bin?")).arg(billNumber), this);
    text->setObjectName("billDeleteText");
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    contentLayout()->addWidget(text);
    KitButton* cancel = addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName("billDeleteCancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_delete = addAction(translate(QStringLiteral("Delete")), ButtonKind::danger);
    m_delete->setObjectName("billDeleteConfirm");
    connect(m_delete, &QPushButton::clicked, this, &QDialog::accept);
}

void BillDeleteDialog::keyPressEvent(QKeyEvent* event)
{
    // The Enter rule gets the key first, with Delete as the button to press; a key it does not
    // take goes on to the base class.
    if (!pos_dialog_keys::enterConfirms(event, this, m_delete))
        AppDialog::keyPressEvent(event);
}

} // namespace tv

#include "moc_bill_detail_delete_dialog.cpp"
