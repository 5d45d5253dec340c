/*
 * Asks for an optional note in a dialog whose two buttons accept or reject it. ask() takes the
 * text only on acceptance, so its caller can tell an empty note, parked without a word, from no
 * answer at all.
 */
#include "checkout_hold_dialog.h"

#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>

#include <memory>

namespace tv {

CheckoutHoldDialog::CheckoutHoldDialog(QWidget* parent) : AppDialog(translate(QStringLiteral("Hold / Park Bill")), parent)
{
    setObjectName("checkoutHoldDialog");
    setTitleIcon(IconKind::pauseCircle);
    m_note = new QLineEdit(panel());
    m_note->setObjectName("checkoutHoldNote");
    m_note->setPlaceholderText(translate(QStringLiteral("Optional note or customer name")));
    m_note->setAccessibleName(m_note->placeholderText());
    m_note->setMinimumHeight(44);
    contentLayout()->addWidget(m_note);
    KitButton* cancel = addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName("checkoutHoldCancel");
    cancel->setAutoDefault(false);
    KitButton* park = addAction(translate(QStringLiteral("Park Bill")), ButtonKind::filled);
    park->setObjectName("checkoutHoldPark");
    // With autoDefault off on Cancel, Enter goes to this button, also from the note field.
    park->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(park, &QPushButton::clicked, this, &QDialog::accept);
    m_note->setFocus();
}

QCoro::Task<std::optional<QString>> CheckoutHoldDialog::ask(QWidget* parent)
{
    QPointer<AppDialog> dialog = new CheckoutHoldDialog(parent);
    // Held jointly by the lambda and the coroutine, so the text can still be read after the dialog
    // is gone. It stays empty unless accepted fires.
    auto note = std::make_shared<std::optional<QString>>();
    auto* typed = static_cast<CheckoutHoldDialog*>(dialog.data());
    connect(typed, &QDialog::accepted, typed, [note, typed] { *note = typed->noteField()->text(); });
    co_await openAndAwaitAccepted(dialog);
    co_return *note;
}

} // namespace tv

#include "moc_checkout_hold_dialog.cpp"
