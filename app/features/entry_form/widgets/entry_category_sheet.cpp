#include "entry_category_sheet.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/snack_bar.h"
#include "features/entry_form/state/entry_categories.h"
#include "features/entry_form/state/entry_form_notifier.h"

#include "core/utils/async.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

EntryCategorySheet::EntryCategorySheet(EntryFormNotifier& form, QWidget* parent) : BottomSheet(parent), m_form(form)
{
    setObjectName(QStringLiteral("entryCategorySheet"));
    auto* title = new QLabel(translate(kTitle));
    title->setObjectName(QStringLiteral("categorySheetTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px; color: %1;").arg(form.state().themeColor().name()));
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
    add->setObjectName(QStringLiteral("categoryAdd"));
    contentLayout()->addWidget(add);
    connect(add, &QPushButton::clicked, this, [this] { startDetached(addNew()); });
    connect(&form, &Notifier::changed, this, &EntryCategorySheet::rebuild);
    rebuild();
}

void EntryCategorySheet::rebuild()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const EntryFormState& s = m_form.state();
    QStringList all = EntryCategories::baseCategories(s.isCashIn());
    all += s.customCategories;
    for (int i = 0; i < all.size(); ++i) {
        const QString name = all[i];
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(4, 0, 4, 0);
        auto* radio = new QRadioButton(EntryCategories::shownName(name), row);
        radio->setObjectName(QStringLiteral("categoryRow"));
        radio->setChecked(name == s.category);
        radio->setAutoExclusive(false);
        radio->setStyleSheet(QStringLiteral("QRadioButton { font-size: 15px; padding: 8px 0; }"));
        connect(radio, &QRadioButton::clicked, this, [this, name] {
            m_form.setCategory(name);
            accept();
        });
        h->addWidget(radio, 1);
        if (i >= EntryCategories::baseCategories(s.isCashIn()).size()) {
            auto* edit = new QToolButton(row);
            edit->setObjectName(QStringLiteral("categoryEdit"));
            edit->setIcon(makeIcon(IconKind::receipt, QColor(0x19, 0x76, 0xD2), 18));
            edit->setToolTip(translate(QStringLiteral("Edit")));
            auto* del = new QToolButton(row);
            del->setObjectName(QStringLiteral("categoryDelete"));
            del->setIcon(makeIcon(IconKind::bin, QColor(0xD3, 0x2F, 0x2F), 18));
            del->setToolTip(translate(QStringLiteral("Delete")));
            connect(edit, &QToolButton::clicked, this, [this, name] { startDetached(this->edit(name)); });
            connect(del, &QToolButton::clicked, this, [this, name] { startDetached(EntryCategories::remove(&m_form, name)); });
            h->addWidget(edit);
            h->addWidget(del);
        }
        m_rows->addWidget(row);
    }
    m_rows->addStretch(1);
}

QCoro::Task<> EntryCategorySheet::addNew()
{
    QPointer<EntryCategorySheet> self(this);
    // The texts are named before the await: g++ 12 mishandles temporaries inside a co_await.
    const QString title = translate(QStringLiteral("Add New Category"));
    const QString action = translate(QStringLiteral("ADD"));
    const QString none;
    const auto name = co_await askCategoryName(this, title, none, action, m_form.state().themeColor());
    if (!self || !name || name->isEmpty())
        co_return;
    co_await EntryCategories::add(&m_form, *name);
    if (self)
        self->accept();
}

QCoro::Task<> EntryCategorySheet::edit(QString name)
{
    QPointer<EntryCategorySheet> self(this);
    const QString title = translate(QStringLiteral("Edit Category"));
    const QString action = translate(QStringLiteral("UPDATE"));
    const auto renamed = co_await askCategoryName(this, title, name, action, m_form.state().themeColor());
    if (!self || !renamed || renamed->isEmpty())
        co_return;
    const CategoryRename done = co_await EntryCategories::rename(&m_form, name, *renamed);
    if (self && done == CategoryRename::nameTaken)
        SnackBar::show(self, CategoryStorage::kNameTaken, SnackKind::error, std::chrono::seconds(3));
}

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
    QString typed = initial.trimmed();
    QObject::connect(field, &QLineEdit::textChanged, field, [&typed](const QString& text) { typed = text.trimmed(); });
    field->setFocus();
    if (!co_await openAndAwaitAccepted(dialog))
        co_return std::nullopt;
    co_return typed;
}

} // namespace tv

#include "moc_entry_category_sheet.cpp"
