/*
 * Asks for a currency of the shop's own, either new or already made. Both entry points fill a
 * dialog with the same five fields and hand it to ask, which reads the fields through typedIn when
 * the save button is pressed and closes only on a usable answer. The typed texts travel back in a
 * shared value, so nothing is read from the fields after the dialog has closed.
 */
#include "currency_form_dialog.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/labeled_field.h"
#include "features/cash_counter/services/cash_count.h"
#include "l10n/translate.h"

#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace tv {

namespace {

// The fields belong to the dialog; these pointers are good only while it exists.
struct Form {
    LabeledField* name;
    LabeledField* code;
    LabeledField* symbol;
    LabeledField* banknotes;
    LabeledField* coins;
};

// Appends the field to the dialog's layout, so the order of calls is the order on screen.
LabeledField* fieldIn(AppDialog* dialog, const char* name, const QString& label, const QString& hint, const QString& text)
{
    auto* field = new LabeledField({.label = label, .hint = hint}, dialog);
    field->setObjectName(QLatin1String(name));
    field->setText(text);
    dialog->contentLayout()->addWidget(field);
    return field;
}

// The form's own texts; the code in capitals, the code again when no symbol is given.
struct Typed {
    QString name;
    QString code;
    QString symbol;
    QList<Denomination> banknotes;
    QList<Denomination> coins;
};

Typed typedIn(const Form& f)
{
    Typed t{f.name->text().trimmed(), f.code->text().trimmed().toUpper(), f.symbol->text().trimmed(), parseDenominationList(f.banknotes->text()),
            parseDenominationList(f.coins->text())};
    // With the code typed as "mrd" and no symbol, both code and symbol become "MRD", so amounts
    // still have something to stand before them.
    if (t.symbol.isEmpty())
        t.symbol = t.code;
    return t;
}

// Opens the form; its save button closes it only while a name and a code are given.
QCoro::Task<std::optional<Typed>> ask(QPointer<AppDialog> dialog, Form form, QString saveText)
{
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName(QStringLiteral("currencyFormCancel"));
    KitButton* save = dialog->addAction(saveText, ButtonKind::filled);
    save->setObjectName(QStringLiteral("currencyFormSave"));
    // Stays empty until a complete form is saved; it is shared because the click handler writes it
    // and the coroutine reads it after the wait.
    auto typed = std::make_shared<std::optional<Typed>>();
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(save, &QPushButton::clicked, dialog, [dialog, form, typed] {
        Typed t = typedIn(form);
        // Without a name or a code the click does nothing and the form stays open with what was
        // typed. Empty lists of values do not stop it.
        if (t.name.isEmpty() || t.code.isEmpty())
            return;
        *typed = std::move(t);
        dialog->accept();
    });
    form.name->setFocus();
    const bool accepted = co_await openAndAwaitAccepted(dialog);
    if (!accepted)
        co_return std::nullopt;
    co_return *typed;
}

AppDialog* formDialog(QWidget* parent, const QString& title)
{
    auto* dialog = new AppDialog(title, parent);
    dialog->setObjectName(QStringLiteral("currencyForm"));
    dialog->setAlwaysDark(true);
    dialog->setFixedCardWidth(400);
    // Five fields with their labels can be taller than a small window.
    dialog->setScrollable(true);
    return dialog;
}

} // namespace

QCoro::Task<std::optional<CashCurrency>> createCustomCurrency(QWidget* parent, QDateTime now)
{
    QPointer<AppDialog> dialog = formDialog(parent, translate(QStringLiteral("Add Custom Currency")));
    // Braces evaluate their entries from left to right, so the fields are added in the order of
    // Form's members. The note and coin fields start with usable values, which leaves only the
    // name and code to be typed.
    const Form form{fieldIn(dialog, "currencyName", translate(QStringLiteral("Currency Name")), translate(QStringLiteral("e.g. My Rupee, Gold Dinar")), {}),
                    fieldIn(dialog, "currencyCode", translate(QStringLiteral("Code (3 Letters)")), translate(QStringLiteral("e.g. MRD, GDD")), {}),
                    fieldIn(dialog, "currencySymbol", translate(QStringLiteral("Symbol")), translate(QStringLiteral("e.g. Rs, D, 🪙")), {}),
                    fieldIn(dialog, "currencyBanknotes", translate(QStringLiteral("Banknotes (comma separated)")), QStringLiteral("5000, 1000, 500, 100, 50"),
                            QStringLiteral("500, 100, 50, 20, 10")),
                    fieldIn(dialog, "currencyCoins", translate(QStringLiteral("Coins (comma separated)")), QStringLiteral("10, 5, 2, 1, 0.5"),
                            QStringLiteral("5, 2, 1"))};
    QCoro::Task<std::optional<Typed>> asking = ask(dialog, form, translate(QStringLiteral("Save Currency")));
    std::optional<Typed> typed = co_await std::move(asking);
    if (!typed)
        co_return std::nullopt;
    CashCurrency c;
    // The id comes from the moment of creation and not from the name or code, so two currencies
    // with the same code can still be told apart.
    c.id = QStringLiteral("custom_") + QString::number(now.toMSecsSinceEpoch());
    c.name = typed->name;
    c.code = typed->code;
    c.symbol = typed->symbol;
    c.flag = QStringLiteral("🪙");
    // A list left empty gets the everyday values of a till.
    c.banknotes = typed->banknotes.isEmpty() ? parseDenominationList(QStringLiteral("100, 50, 20, 10")) : typed->banknotes;
    c.coins = typed->coins.isEmpty() ? parseDenominationList(QStringLiteral("5, 2, 1")) : typed->coins;
    // The settings dialog offers Edit and Delete only for currencies with this mark.
    c.isCustom = true;
    co_return c;
}

QCoro::Task<std::optional<CashCurrency>> editCustomCurrency(QWidget* parent, CashCurrency currency)
{
    QPointer<AppDialog> dialog = formDialog(parent, translate(QStringLiteral("Edit %1")).arg(currency.name));
    const Form form{fieldIn(dialog, "currencyName", translate(QStringLiteral("Currency Name")), {}, currency.name),
                    fieldIn(dialog, "currencyCode", translate(QStringLiteral("Code")), {}, currency.code),
                    fieldIn(dialog, "currencySymbol", translate(QStringLiteral("Symbol")), {}, currency.symbol),
                    fieldIn(dialog, "currencyBanknotes", translate(QStringLiteral("Banknotes (comma separated)")), {}, denominationListText(currency.banknotes)),
                    fieldIn(dialog, "currencyCoins", translate(QStringLiteral("Coins (comma separated)")), {}, denominationListText(currency.coins))};
    QCoro::Task<std::optional<Typed>> asking = ask(dialog, form, translate(QStringLiteral("Update")));
    std::optional<Typed> typed = co_await std::move(asking);
    if (!typed)
        co_return std::nullopt;
    // The typed lists go on as they are, with no everyday values put in for an empty one, unlike
    // in a new currency.
    co_return currency.copyWith(typed->name, typed->code, typed->symbol, typed->banknotes, typed->coins);
}

} // namespace tv
