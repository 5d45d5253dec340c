#include "cash_category_sheet.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "features/cashbook/services/cash_categories.h"
#include "features/cashbook/widgets/cash_entry_page.h"
#include "features/entry_form/widgets/entry_category_sheet.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

CashCategorySheet::CashCategorySheet(CashEntryPage& page, QWidget* parent) : BottomSheet(parent), m_page(page)
{
    setObjectName(QStringLiteral("cashCategorySheet"));
    auto* title = new QLabel(translate(kTitle));
    title->setObjectName(QStringLiteral("cashCategoryTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px; color: %1;").arg(page.draft().themeColor().name()));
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
    add->setObjectName(QStringLiteral("cashCategoryAdd"));
    contentLayout()->addWidget(add);
    connect(add, &QPushButton::clicked, this, [this] { startDetached(addNew()); });
    connect(&page, &CashEntryPage::changed, this, &CashCategorySheet::rebuild);
    rebuild();
}

void CashCategorySheet::rebuild()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const CashEntryDraft& d = m_page.draft();
    const QStringList& base = cash_categories::baseCategories(d.direction);
    const QStringList all = base + m_page.customCategories();
    for (const QString& name : all) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(4, 0, 4, 0);
        // The fixed names in the language; the shop's own as typed.
        const bool builtIn = cash_categories::baseCategories(CashDirection::cashIn).contains(name)
                             || cash_categories::baseCategories(CashDirection::cashOut).contains(name);
        auto* radio = new QRadioButton(builtIn ? translate(name) : name, row);
        radio->setObjectName(QStringLiteral("cashCategoryRow"));
        radio->setProperty("category", name);
        radio->setChecked(name == d.category);
        radio->setAutoExclusive(false);
        radio->setStyleSheet(QStringLiteral("QRadioButton { font-size: 15px; padding: 8px 0; }"));
        connect(radio, &QRadioButton::clicked, this, [this, name] {
            m_page.chooseCategory(name);
            accept();
        });
        h->addWidget(radio, 1);
        // Only what the business keeps can be renamed or deleted; a name entries carry comes back.
        if (m_page.storedCategories().contains(name)) {
            auto* edit = new QToolButton(row);
            edit->setObjectName(QStringLiteral("cashCategoryEdit"));
            edit->setIcon(makeIcon(IconKind::edit, QColor(0x19, 0x76, 0xD2), 18));
            edit->setToolTip(translate(QStringLiteral("Edit")));
            auto* del = new QToolButton(row);
            del->setObjectName(QStringLiteral("cashCategoryDelete"));
            del->setIcon(makeIcon(IconKind::bin, QColor(0xD3, 0x2F, 0x2F), 18));
            del->setToolTip(translate(QStringLiteral("Delete")));
            connect(edit, &QToolButton::clicked, this, [this, name] { startDetached(this->edit(name)); });
            connect(del, &QToolButton::clicked, this, [this, name] { startDetached(m_page.deleteCategory(name)); });
            h->addWidget(edit);
            h->addWidget(del);
        }
        m_rows->addWidget(row);
    }
    m_rows->addStretch(1);
}

QCoro::Task<> CashCategorySheet::addNew()
{
    QPointer<CashCategorySheet> self(this);
    // Named before the await: g++ 12 mishandles temporaries inside a co_await.
    const QString title = translate(QStringLiteral("Add New Category"));
    const QString action = translate(QStringLiteral("ADD"));
    const QString none;
    const QColor theme = m_page.draft().themeColor();
    const auto name = co_await askCategoryName(this, title, none, action, theme);
    if (!self || !name || name->isEmpty())
        co_return;
    co_await self->m_page.addCategory(*name);
}

QCoro::Task<> CashCategorySheet::edit(QString name)
{
    QPointer<CashCategorySheet> self(this);
    const QString title = translate(QStringLiteral("Edit Category"));
    const QString action = translate(QStringLiteral("UPDATE"));
    const QColor theme = m_page.draft().themeColor();
    const auto renamed = co_await askCategoryName(this, title, name, action, theme);
    if (!self || !renamed || renamed->isEmpty())
        co_return;
    co_await self->m_page.renameCategory(name, *renamed);
}

} // namespace tv

#include "moc_cash_category_sheet.cpp"
