#include "entry_details_block.h"

#include "l10n/translate.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

const QColor kGrey(0x80, 0x86, 0x8B);
const QColor kRed(0xD3, 0x2F, 0x2F);

QLineEdit* textField(const QString& name, const QString& hint, QWidget* parent)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setPlaceholderText(hint);
    f->setFixedHeight(EntryDetailsBlock::kRowHeight);
    f->setMinimumWidth(0);
    f->setStyleSheet(QStringLiteral("QLineEdit#%1 { background: white; color: #202124; border: 1px solid #DADCE0;"
                                    " border-radius: 10px; padding: 0 12px; font-size: 14px; }")
                         .arg(name));
    return f;
}

QToolButton* smallCross(const QString& name, QWidget* parent, const QColor& color)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(makeIcon(IconKind::close, color, 16));
    b->setFixedSize(28, 28);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0,0,0,14); border: none; border-radius: 14px; }"));
    return b;
}

// A tile with a cross at its far end, inside it.
QToolButton* crossInside(QPushButton* tile, const QString& name, const QColor& color)
{
    auto* inner = new QHBoxLayout(tile);
    inner->setContentsMargins(0, 0, 8, 0);
    inner->addStretch(1);
    QToolButton* cross = smallCross(name, tile, color);
    inner->addWidget(cross);
    return cross;
}

} // namespace

QString EntryDetailsBlock::tileStyle(const QString& name, const QString& border)
{
    return QStringLiteral("QPushButton#%1 { background: white; color: #202124; border: 1px solid %2; border-radius: 10px;"
                          " padding: 0 12px; text-align: left; font-size: 13px; }"
                          " QPushButton#%1:focus { border: 2px solid %2; }")
        .arg(name, border);
}

QPushButton* EntryDetailsBlock::tile(const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFixedHeight(kRowHeight);
    b->setMinimumWidth(0);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setIconSize(QSize(20, 20));
    return b;
}

EntryDetailsBlock::EntryDetailsBlock(const QString& prefix, QWidget* parent) : QWidget(parent), m_prefix(prefix)
{
    auto* details = new QVBoxLayout(this);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(8);
    m_category = tile(prefix + QStringLiteral("Category"), this);
    details->addWidget(m_category);
    m_note = textField(prefix + QStringLiteral("Note"), translate(QStringLiteral("Enter details...")), this);
    details->addWidget(m_note);

    auto* partyTime = new QHBoxLayout;
    partyTime->setSpacing(8);
    m_party = tile(prefix + QStringLiteral("Party"), this);
    m_clearParty = crossInside(m_party, prefix + QStringLiteral("ClearParty"), kGrey);
    m_time = tile(prefix + QStringLiteral("Time"), this);
    partyTime->addWidget(m_party, 1);
    partyTime->addWidget(m_time, 1);
    details->addLayout(partyTime);

    auto* photoBill = new QHBoxLayout;
    photoBill->setSpacing(8);
    m_attachment = tile(prefix + QStringLiteral("Attachment"), this);
    m_removeAttachment = crossInside(m_attachment, prefix + QStringLiteral("RemoveAttachment"), kRed);
    m_billNo = textField(prefix + QStringLiteral("BillNo"), translate(QStringLiteral("Add Bill No.")), this);
    photoBill->addWidget(m_attachment, 1);
    photoBill->addWidget(m_billNo, 1);
    details->addLayout(photoBill);

    m_itemsCard = new QFrame(this);
    m_itemsCard->setObjectName(prefix + QStringLiteral("ItemsCard"));
    m_itemsCard->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border-radius: 12px; }").arg(m_itemsCard->objectName()));
    auto* items = new QVBoxLayout(m_itemsCard);
    items->setContentsMargins(12, 10, 12, 10);
    auto* itemsHead = new QHBoxLayout;
    m_itemsHeader = new QLabel(m_itemsCard);
    m_itemsHeader->setObjectName(prefix + QStringLiteral("ItemsHeader"));
    m_addMore = new QPushButton(translate(QStringLiteral("+ Add More")), m_itemsCard);
    m_addMore->setObjectName(prefix + QStringLiteral("AddMore"));
    m_addMore->setFlat(true);
    m_addMore->setFocusPolicy(Qt::StrongFocus);
    m_addMore->setCursor(Qt::PointingHandCursor);
    itemsHead->addWidget(m_itemsHeader, 1);
    itemsHead->addWidget(m_addMore);
    items->addLayout(itemsHead);
    m_itemRows = new QVBoxLayout;
    items->addLayout(m_itemRows);
    m_itemsCard->hide();
    details->addWidget(m_itemsCard);
}

void EntryDetailsBlock::showCategory(const QString& text, IconKind icon, const QColor& theme)
{
    m_category->setText(text);
    m_category->setIcon(makeIcon(icon, theme, 20));
    m_category->setStyleSheet(tileStyle(m_category->objectName()));
}

void EntryDetailsBlock::showNote(const QString& note)
{
    if (m_note->text() != note)
        m_note->setText(note);
}

void EntryDetailsBlock::showBillNo(const QString& billNo)
{
    if (m_billNo->text() != billNo)
        m_billNo->setText(billNo);
}

void EntryDetailsBlock::showParty(const QString& name, const QString& hint, IconKind icon, bool clearable, const QColor& theme)
{
    m_party->setText(name.isEmpty() ? hint : name);
    m_party->setIcon(makeIcon(icon, theme, 20));
    m_party->setStyleSheet(tileStyle(m_party->objectName())
                           + (name.isEmpty() ? QStringLiteral(" QPushButton#%1 { color: #80868B; }").arg(m_party->objectName()) : QString()));
    m_clearParty->setVisible(clearable);
}

void EntryDetailsBlock::showTime(const QString& text, IconKind icon, const QColor& theme)
{
    m_time->setText(text);
    m_time->setIcon(makeIcon(icon, theme, 20));
    m_time->setStyleSheet(tileStyle(m_time->objectName()));
}

void EntryDetailsBlock::showAttachment(const QString& label, const std::optional<QString>& url, bool uploading, const QColor& theme)
{
    const bool attached = url && !url->isEmpty();
    // A PDF by its name, its address or, kept on this PC, its data type.
    const bool pdf = label.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                     || (attached && (url->contains(QLatin1String(".pdf"), Qt::CaseInsensitive)
                                      || url->startsWith(QLatin1String("data:application/pdf"), Qt::CaseInsensitive)));
    m_attachment->setText(label);
    m_attachment->setIcon(makeIcon(!attached ? IconKind::upload : pdf ? IconKind::pdf : IconKind::image, attached ? theme : kGrey, 20));
    m_attachment->setStyleSheet(tileStyle(m_attachment->objectName(), attached ? theme.name() : QStringLiteral("#DADCE0")));
    m_attachment->setEnabled(!uploading);
    m_removeAttachment->setVisible(attached && !uploading);
}

void EntryDetailsBlock::showItems(const QList<ItemLine>& lines, const QColor& theme)
{
    m_itemsCard->setVisible(!lines.isEmpty());
    m_itemsHeader->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; font-size: 12px;").arg(theme.name()));
    m_addMore->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; font-weight: 700;"
                                            " font-size: 12px; padding: 4px; }")
                                 .arg(theme.name()));
    if (m_shownItems == lines.size())
        return;
    m_shownItems = int(lines.size());
    while (QLayoutItem* item = m_itemRows->takeAt(0)) {
        // Out of the card at once, so the card holds only the rows it shows.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    m_itemsHeader->setText(translate(QStringLiteral("Added Items (%1)")).arg(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        auto* row = new QWidget(m_itemsCard);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 2, 0, 2);
        auto* name = new QLabel(lines[i].text, row);
        name->setObjectName(m_prefix + QStringLiteral("ItemLine"));
        name->setWordWrap(true);
        // The line starts where the language reads from, though its words are Latin.
        name->setAlignment((layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
        auto* total = new QLabel(lines[i].total, row);
        total->setObjectName(m_prefix + QStringLiteral("ItemTotal"));
        total->setStyleSheet(QStringLiteral("font-weight: 700;"));
        auto* remove = smallCross(m_prefix + QStringLiteral("RemoveItem"), row, kRed);
        remove->setToolTip(translate(QStringLiteral("Remove")));
        connect(remove, &QToolButton::clicked, this, [this, i] { emit removeItemClicked(i); });
        h->addWidget(name, 1);
        h->addWidget(total);
        h->addWidget(remove);
        m_itemRows->addWidget(row);
    }
}

EntryShortcutTiles::EntryShortcutTiles(const QString& prefix, bool withItems, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (withItems) {
        m_addItems = EntryDetailsBlock::tile(prefix + QStringLiteral("AddItems"), this);
        m_addItems->setText(translate(QStringLiteral("Add Items")));
        column->addWidget(m_addItems);
    }
    m_addDetails = EntryDetailsBlock::tile(prefix + QStringLiteral("AddDetails"), this);
    m_addDetails->setText(translate(QStringLiteral("Add Details")));
    column->addWidget(m_addDetails);
}

void EntryShortcutTiles::setThemeColor(const QColor& theme)
{
    if (m_addItems) {
        m_addItems->setIcon(makeIcon(IconKind::basket, theme, 20));
        m_addItems->setStyleSheet(EntryDetailsBlock::tileStyle(m_addItems->objectName())
                                  + QStringLiteral(" QPushButton#%1 { color: %2; }").arg(m_addItems->objectName(), theme.name()));
    }
    m_addDetails->setIcon(makeIcon(IconKind::receipt, kGrey, 20));
    m_addDetails->setStyleSheet(EntryDetailsBlock::tileStyle(m_addDetails->objectName())
                                + QStringLiteral(" QPushButton#%1 { color: #5F6368; }").arg(m_addDetails->objectName()));
}

} // namespace tv

#include "moc_entry_details_block.cpp"
