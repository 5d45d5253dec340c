#include "product_bundle_section.h"

#include "product_editor_parts.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "features/products/services/product_form.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

ProductBundleSection::ProductBundleSection(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    EditorSection s = editorSection(IconKind::basket, QString(), "bundleSection");
    m_title = s.title;
    outer->addWidget(s.card);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(8);
    s.body->addLayout(m_rows);
    m_add = new KitButton(translate(QStringLiteral("Add Bundle Product")), ButtonKind::outlined, this);
    m_add->setObjectName("bundleAdd");
    s.body->addWidget(m_add);
    connect(m_add, &QPushButton::clicked, this, &ProductBundleSection::addRequested);
    rebuild();
}

void ProductBundleSection::setItems(QList<ProductComboItem> items)
{
    m_items = std::move(items);
    rebuild();
}

void ProductBundleSection::append(const ProductComboItem& item)
{
    m_items << item;
    rebuild();
    emit changed();
}

void ProductBundleSection::rebuild()
{
    m_title->setText(translate(QStringLiteral("Combo / Bundle Items")) + QStringLiteral(" (%1)").arg(m_items.size()));
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < m_items.size(); ++i) {
        const ProductComboItem& item = m_items[i];
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("bundleRow%1").arg(i));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new QLabel(item.name);
        name->setObjectName("bundleName");
        name->setTextFormat(Qt::PlainText);
        auto* amount = new QLabel(product_form::decimalText(item.quantity) + u' ' + item.unit);
        amount->setObjectName("bundleQuantity");
        amount->setTextFormat(Qt::PlainText);
        texts->addWidget(name);
        texts->addWidget(amount);
        line->addLayout(texts, 1);
        auto* remove = new QToolButton;
        remove->setObjectName("bundleDelete");
        remove->setIcon(makeIcon(IconKind::bin, QColor(0xDC, 0x26, 0x26), 20));
        remove->setAutoRaise(true);
        remove->setToolTip(translate(QStringLiteral("Delete")));
        remove->setAccessibleName(remove->toolTip());
        line->addWidget(remove, 0, Qt::AlignVCenter);
        connect(remove, &QToolButton::clicked, this, [this, i] {
            // Queued: the row that was clicked is deleted by the rebuild.
            QMetaObject::invokeMethod(this, [this, i] {
                if (i < m_items.size()) {
                    m_items.removeAt(i);
                    rebuild();
                    emit changed();
                }
            }, Qt::QueuedConnection);
        });
        m_rows->addWidget(row);
    }
}

QCoro::Task<std::optional<ProductComboItem>> showAddComboItemDialog(QWidget* host, QList<ProductModel> candidates)
{
    if (candidates.isEmpty())
        co_return std::nullopt;
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Add Combo Component")), host);
    dialog->setObjectName("addComboDialog");
    auto* choice = new EditorChoice(translate(QStringLiteral("Product")), "comboProduct");
    for (const ProductModel& p : candidates)
        choice->combo()->addItem(p.name + QStringLiteral(" (") + p.saleUnit + u')', p.id);
    choice->combo()->setCurrentIndex(0);
    LabeledField* quantity = editorField(translate(QStringLiteral("Quantity in Bundle")), "comboQuantity", true);
    quantity->setText(QStringLiteral("1"));
    dialog->contentLayout()->addWidget(choice);
    dialog->contentLayout()->addWidget(quantity);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    KitButton* add = dialog->addAction(translate(QStringLiteral("Add to Combo")), ButtonKind::filled);
    cancel->setObjectName("comboCancel");
    add->setObjectName("comboAdd");
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto added = std::make_shared<std::optional<ProductComboItem>>();
    QObject::connect(add, &QPushButton::clicked, dialog, [=, d = dialog] {
        const int at = choice->combo()->currentIndex();
        if (at < 0 || at >= candidates.size())
            return;
        const ProductModel& p = candidates[at];
        *added = ProductComboItem{p.id, p.name, product_form::bundleQuantity(quantity->text()), p.saleUnit};
        d->accept();
    });
    const bool accepted = co_await openAndAwaitAccepted(dialog);
    if (!accepted)
        co_return std::nullopt;
    co_return *added;
}

} // namespace tv
