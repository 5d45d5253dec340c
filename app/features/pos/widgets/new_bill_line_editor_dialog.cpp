/*
 * Edits the quantity and rate of one bill line as free text and returns both as optional numbers.
 * The constructor fills the fields from the line, and Enter in either field accepts just as the
 * apply button does. ask() reads the fields through answer() at the moment of acceptance and
 * returns nothing after a rejection.
 */
#include "new_bill_line_editor_dialog.h"

#include "features/pos/services/new_bill_draft.h"

#include "core/widgets/labeled_field.h"
#include "features/pos/widgets/counter_amounts.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>

#include <cmath>

namespace tv {

namespace {

// Reads a number with a point as decimal sign whatever the interface language: " 2.5 " gives 2.5,
// while "abc" or an empty field gives none. Zero and negative numbers pass, since no range is
// checked here.
std::optional<double> lineEditorQuantityOf(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // Infinity and not-a-number can come out of a successful conversion, so they are turned away
    // separately.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

NewBillLineEditorDialog::NewBillLineEditorDialog(const TransactionItem& item, const QString& currencySymbol, QWidget* parent)
    : AppDialog(item.name, parent)
{
    setObjectName("newBillLineEditor");
    m_quantity = new LabeledField({.label = translate(QStringLiteral("Quantity")), .submitOnEnter = true}, this);
    m_quantity->setObjectName("newBillEditorQuantity");
    m_quantity->setText(NewBillDraft::quantityText(item.quantity));
    m_rate = new LabeledField({.label = translate(QStringLiteral("Unit Rate (%1)")).arg(currencySymbol), .submitOnEnter = true}, this);
    m_rate->setObjectName("newBillEditorRate");
    m_rate->setText(counter_amounts::exactAmount(item.rate));
    for (LabeledField* field : {m_quantity, m_rate}) {
        // Amounts and quantities read left to right in Urdu too.
        field->lineEdit()->setLayoutDirection(Qt::LeftToRight);
        contentLayout()->addWidget(field);
        connect(field, &LabeledField::submitted, this, &QDialog::accept);
    }
    KitButton* cancel = addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName("newBillEditorCancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    KitButton* apply = addAction(translate(QStringLiteral("Apply")), ButtonKind::filled);
    apply->setObjectName("newBillEditorApply");
    connect(apply, &QPushButton::clicked, this, &QDialog::accept);
    // The quantity gets the focus first when the dialog is focused.
    setFocusProxy(m_quantity->lineEdit());
}

NewBillLineEdit NewBillLineEditorDialog::answer() const
{
    // The two values are read independently, so an unreadable quantity does not discard a good
    // rate.
    return {lineEditorQuantityOf(m_quantity->text()), Money::fromText(m_rate->text().trimmed())};
}

QCoro::Task<std::optional<NewBillLineEdit>> NewBillLineEditorDialog::ask(QWidget* parent, TransactionItem item, QString currencySymbol)
{
    QPointer<NewBillLineEditorDialog> dialog = new NewBillLineEditorDialog(item, currencySymbol, parent);
    auto edit = std::make_shared<NewBillLineEdit>();
    // The fields are read while the dialog still exists; after the wait only the shared copy is
    // used.
    connect(dialog, &QDialog::accepted, dialog, [edit, d = dialog.data()] { *edit = d->answer(); });
    QCoro::Task<bool> waiting = openAndAwaitAccepted(QPointer<AppDialog>(dialog.data()));
    const bool applied = co_await std::move(waiting);
    if (!applied)
        co_return std::nullopt;
    co_return *edit;
}

} // namespace tv

#include "moc_new_bill_line_editor_dialog.cpp"
