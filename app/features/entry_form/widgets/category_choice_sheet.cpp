/*
 * Shows a list of categories to choose from and runs the add, rename and delete actions, all
 * through the hooks it was given. rebuild draws the rows from the choices and selected hooks;
 * choosing a row calls the choose hook and closes the sheet. Adding and renaming first ask for a
 * name in askCategoryName, then await the matching hook. The sheet does not redraw itself after a
 * change: whoever owns the data calls rebuild.
 */
#include "category_choice_sheet.h"

#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

// The theme, choices and selected hooks are called during construction, so they must be set and
// working when passed in.
CategoryChoiceSheet::CategoryChoiceSheet(CategorySheetNames names, CategorySheetHooks hooks, QWidget* parent)
    : BottomSheet(parent), m_names(std::move(names)), m_hooks(std::move(hooks))
{
    setObjectName(m_names.sheet);
    auto* title = new QLabel(translate(kTitle));
    title->setObjectName(m_names.title);
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px; color: %1;").arg(m_hooks.theme().name()));
    contentLayout()->addWidget(title);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumHeight(300);
    auto* list = new QWidget;
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    scroll->setWidget(list);
    contentLayout()->addWidget(scroll, 1);
    auto* add = new KitButton(translate(kAdd), ButtonKind::outlined);
    add->setObjectName(m_names.add);
    contentLayout()->addWidget(add);
    connect(add, &QPushButton::clicked, this, [this] { startDetached(addNew()); });
    // Needs m_rows and the hooks, so it comes last.
    rebuild();
}

// Throws away all the rows and makes them anew, so the list and the selected mark match the hooks'
// current answers.
void CategoryChoiceSheet::rebuild()
{
    // takeAt hands over the layout item, which must be deleted here; the stretch at the end is an
    // item without a widget.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        // Deletion is put off because rebuild may run from a click on a button in one of these
        // very rows, whose handler has not returned yet.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const QString selected = m_hooks.selected();
    for (const CategoryChoice& choice : m_hooks.choices()) {
        const QString name = choice.name;
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(4, 0, 4, 0);
        auto* radio = new QRadioButton(choice.shown, row);
        radio->setObjectName(m_names.row);
        radio->setProperty("category", name);
        radio->setChecked(name == selected);
        // Each radio sits in a row widget of its own, so Qt's exclusion among siblings would not
        // reach across rows. The mark comes from the selected hook instead.
        radio->setAutoExclusive(false);
        radio->setStyleSheet(QStringLiteral("QRadioButton { font-size: 15px; padding: 8px 0; }"));
        // The name is captured by value because the loop's variables are gone by the time of the
        // click.
        connect(radio, &QRadioButton::clicked, this, [this, name] {
            m_hooks.choose(name);
            accept();
        });
        h->addWidget(radio, 1);
        // The rename hook may be left empty; then no edit button appears, even for a row that
        // allows renaming.
        if (choice.canRename && m_hooks.rename) {
            auto* edit = new QToolButton(row);
            edit->setObjectName(m_names.edit);
            edit->setIcon(makeIcon(IconKind::edit, QColor(0x19, 0x76, 0xD2), 18));
            edit->setToolTip(translate(QStringLiteral("Edit")));
            // The local button named edit hides the method, hence this->.
            connect(edit, &QToolButton::clicked, this, [this, name] { startDetached(this->edit(name)); });
            h->addWidget(edit);
        }
        if (choice.canDelete) {
            auto* del = new QToolButton(row);
            del->setObjectName(m_names.remove);
            del->setIcon(makeIcon(IconKind::bin, QColor(0xD3, 0x2F, 0x2F), 18));
            del->setToolTip(translate(QStringLiteral("Delete")));
            connect(del, &QToolButton::clicked, this, [this, name] { startDetached(m_hooks.remove(name)); });
            h->addWidget(del);
        }
        m_rows->addWidget(row);
    }
    // Takes up the spare height so that a short list stays at the top.
    m_rows->addStretch(1);
}

// Asks for a name and hands it to the add hook. The sheet can be closed and deleted during either
// await, so self is checked after each before members are used.
QCoro::Task<> CategoryChoiceSheet::addNew()
{
    QPointer<CategoryChoiceSheet> self(this);
    // The texts are named before the await: g++ 12 mishandles temporaries inside a co_await.
    const QString title = translate(QStringLiteral("Add New Category"));
    const QString action = translate(QStringLiteral("ADD"));
    const QString none;
    const QColor theme = m_hooks.theme();
    const auto name = co_await askCategoryName(this, title, none, action, theme);
    // Cancelling gives no value and accepting a blank field gives an empty one; both end here
    // without a change.
    if (!self || !name || name->isEmpty())
        co_return;
    // Read before the await, while the sheet is known to exist.
    const bool closes = self->m_hooks.closeAfterAdd;
    QCoro::Task<> adding = self->m_hooks.add(*name);
    co_await std::move(adding);
    if (self && closes)
        self->accept();
}

// Asks with the old name filled in, then passes old and new name to the rename hook. An unchanged
// name is passed on too; comparing is left to the hook. name is taken by value, since it must
// outlast the click that started this.
QCoro::Task<> CategoryChoiceSheet::edit(QString name)
{
    QPointer<CategoryChoiceSheet> self(this);
    const QString title = translate(QStringLiteral("Edit Category"));
    const QString action = translate(QStringLiteral("UPDATE"));
    const QColor theme = m_hooks.theme();
    const auto renamed = co_await askCategoryName(this, title, name, action, theme);
    if (!self || !renamed || renamed->isEmpty())
        co_return;
    // The sheet goes along as a guarded pointer, so the hook can show a message on it and notice
    // if it has closed.
    QCoro::Task<> renaming = self->m_hooks.rename(QPointer<QWidget>(self.data()), name, *renamed);
    co_await std::move(renaming);
}

// Opens a small dialog and waits for its answer. The texts are taken by value so that they live in
// the coroutine through the wait. Accepting returns the trimmed text, which may be empty; callers
// must check for that.
QCoro::Task<std::optional<QString>> askCategoryName(QWidget* host, QString title, QString initial, QString action, QColor theme)
{
    QPointer<AppDialog> dialog = new AppDialog(title, host);
    dialog->titleLabel()->setStyleSheet(QStringLiteral("font-size: 18px; color: %1;").arg(theme.name()));
    auto* field = new QLineEdit(initial);
    field->setObjectName(QStringLiteral("categoryName"));
    field->setPlaceholderText(translate(QStringLiteral("Category Name")));
    dialog->contentLayout()->addWidget(field);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("CANCEL")));
    KitButton* ok = dialog->addAction(action, ButtonKind::filled);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(field, &QLineEdit::returnPressed, dialog, &QDialog::accept);
    // Starts from the initial text, so accepting without an edit returns the old name.
    QString typed = initial.trimmed();
    // Follows the field while it is open, so the answer does not depend on the field still
    // existing after the await. Typing "  Tea " leaves "Tea" here.
    QObject::connect(field, &QLineEdit::textChanged, field, [&typed](const QString& text) { typed = text.trimmed(); });
    field->setFocus();
    if (!co_await openAndAwaitAccepted(dialog))
        co_return std::nullopt;
    co_return typed;
}

} // namespace tv

#include "moc_category_choice_sheet.cpp"
