/*
 * Collects a title, a description and a code for a promotion and passes them on by signal. The
 * create button runs confirm, which does nothing while the title or the code is empty, and
 * otherwise emits the texts and closes the dialog. The dialog does not touch the store itself; the
 * receiver of promoConfirmed does the adding.
 */
#include "promo_dialog.h"

#include "console_list_widgets.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace tv::admin {

namespace {

// Adds a caption and its field to the column and returns the field, which parent owns. The caption
// is not tied to the field as a buddy, so the label is also set as the accessible name for screen
// readers.
QLineEdit* promoDialogField(const QString& label, const char* name, QVBoxLayout* column, QWidget* parent)
{
    auto* caption = new QLabel(label, parent);
    caption->setProperty("consoleRole", QStringLiteral("muted"));
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    column->addWidget(caption);
    column->addWidget(field);
    return field;
}

} // namespace

PromoDialog::PromoDialog(const ConsolePalette& palette, QWidget* parent) : QDialog(parent)
{
    setObjectName("promoDialog");
    setWindowTitle(QStringLiteral("Create Promo Campaign"));
    setStyleSheet(consoleListStyleSheet(palette));
    setMinimumWidth(340);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(6);
    auto* title = new QLabel(QStringLiteral("Create Promo Campaign"), this);
    title->setObjectName("promoDialogTitle");
    title->setProperty("consoleRole", QStringLiteral("heading"));
    column->addWidget(title);
    column->addSpacing(8);
    m_title = promoDialogField(QStringLiteral("Title"), "promoTitleField", column, this);
    m_description = promoDialogField(QStringLiteral("Description"), "promoDescriptionField", column, this);
    m_code = promoDialogField(QStringLiteral("Promo Code"), "promoCodeField", column, this);
    column->addSpacing(12);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName("promoDialogCancel");
    cancel->setProperty("consoleRole", QStringLiteral("plain"));
    m_create = consolePrimaryButton(QStringLiteral("Create Promo"), std::nullopt, this);
    m_create->setObjectName("promoDialogCreate");
    // As the default button, it is pressed by Enter from any of the text fields.
    m_create->setDefault(true);
    actions->addWidget(cancel);
    actions->addWidget(m_create);
    column->addLayout(actions);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Leads to confirm rather than straight to accept, so the empty-field check cannot be passed
    // over.
    connect(m_create, &QPushButton::clicked, this, [this] { confirm(); });
}

void PromoDialog::confirm()
{
    // The operator sees the empty field; the dialog stays as it is until both are filled.
    if (m_title->text().isEmpty() || m_code->text().isEmpty())
        return;
    // The description may be empty. The texts are not trimmed, so a title of one space passes the
    // check. The signal goes out before accept, so directly connected receivers run while the
    // dialog is still open.
    emit promoConfirmed(m_title->text(), m_description->text(), m_code->text());
    accept();
}

} // namespace tv::admin
