/*
 * Shows the print queue as rows with copy buttons and reports clicks as signals. The card does not
 * change the queue itself: the owner acts on a signal and passes the new list to setQueue, which
 * rebuilds the rows. Rows are known by their position in that list, so the owner must call
 * setQueue after a change or the next click will name the wrong entry.
 */
#include "label_queue_card.h"

#include "features/labels/services/barcode_label_content.h"
#include "features/labels/services/label_queue.h"
#include "features/labels/widgets/label_studio_colours.h"

#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

// Rounds halves away from zero, so 149.5 shows as 150.
QString wholeAmount(Money price)
{
    return QString::number(std::llround(price.toDouble()));
}

} // namespace

// m_rowsHost is declared before m_rows and so exists when the layout is installed on it.
LabelQueueCard::LabelQueueCard(QWidget* parent)
    : QFrame(parent)
    , m_heading(textLabel(QString(), "titleSmall", this))
    , m_queueAll(new KitButton(translateLabel(QStringLiteral("+ Queue All (Match Stock)")), ButtonKind::outlined, this))
    , m_clear(new KitButton(translateLabel(QStringLiteral("Clear")), ButtonKind::text, this))
    , m_empty(textLabel(translate(QStringLiteral("Tap \"+ Add\" on any item below to queue labels")), "bodyMedium", this, Qt::AlignCenter))
    , m_more(textLabel(QString(), "bodySmall", this, Qt::AlignCenter))
    , m_rowsHost(new QWidget(this))
    , m_rows(new QVBoxLayout(m_rowsHost))
{
    setObjectName("labelQueueCard");
    setProperty("tvRole", "card");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    m_heading->setObjectName("labelQueueHeading");
    m_heading->setWordWrap(true);
    QFont bold = m_heading->font();
    bold.setWeight(QFont::Bold);
    m_heading->setFont(bold);
    column->addWidget(m_heading);
    auto* actions = new QHBoxLayout;
    m_queueAll->setObjectName("labelQueueAll");
    m_clear->setObjectName("labelQueueClear");
    m_clear->setStyleSheet(QStringLiteral("color: %1;").arg(KitTheme::colors().error.name()));
    actions->addWidget(m_queueAll);
    actions->addStretch(1);
    actions->addWidget(m_clear);
    column->addLayout(actions);
    m_empty->setObjectName("labelQueueEmpty");
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    column->addWidget(m_rowsHost);
    m_more->setObjectName("labelQueueMore");
    m_more->setWordWrap(true);
    column->addWidget(m_more);
    // Both buttons pass straight on to signals; the list on screen stays as it is until setQueue
    // is called.
    connect(m_queueAll, &QPushButton::clicked, this, &LabelQueueCard::queueAllRequested);
    connect(m_clear, &QPushButton::clicked, this, &LabelQueueCard::clearRequested);
}

void LabelQueueCard::setQueue(const QList<BarcodePrintQueueItem>& items, const QString& currencySymbol, const BarcodeSettingsModel& settings)
{
    // Counts entries, not copies: two products with five copies each read as 2.
    m_heading->setText(translate(QStringLiteral("Print Queue (%1 items)")).arg(items.size()));
    m_clear->setVisible(!items.isEmpty());
    m_empty->setVisible(items.isEmpty());
    // A row can be the one whose button asked for this; it goes once that click is over.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            // Hidden and unparented at once, so an old row waiting for deletion neither shows nor
            // shares an object name such as labelQueueRow0 with its successor under the host.
            row->hide();
            row->setParent(nullptr);
            row->deleteLater();
        }
        // takeAt gives up ownership of the layout item, and deleting it leaves the row widget
        // alone.
        delete item;
    }
    // With 250 entries, 200 rows are built and the line below tells of 50 more.
    const int shown = std::min<int>(items.size(), kShownRows);
    for (int i = 0; i < shown; ++i)
        m_rows->addWidget(buildRow(i, items[i], currencySymbol, settings));
    // An empty queue hides the host too, so the column leaves no spacing for it under the hint.
    m_rowsHost->setVisible(shown > 0);
    m_more->setVisible(items.size() > shown);
    if (items.size() > shown)
        m_more->setText(translate(QStringLiteral("… and %1 more entries in the queue, all printed")).arg(items.size() - shown));
}

// The index goes into the object name and into the button handlers by value, so it holds for as
// long as this row is shown. The row belongs to m_rowsHost from the start.
QWidget* LabelQueueCard::buildRow(int index, const BarcodePrintQueueItem& item, const QString& currencySymbol,
                                  const BarcodeSettingsModel& settings)
{
    auto* row = new QFrame(m_rowsHost);
    row->setObjectName(QStringLiteral("labelQueueRow%1").arg(index));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* title = new ElidedLabel(item.displayName(), "bodyLarge", 1, row);
    title->setObjectName("labelQueueTitle");
    title->setProperty("tvData", true);
    texts->addWidget(title);
    auto* subtitle = new ElidedLabel(translate(QStringLiteral("Code: ")) + item.barcodeValue() + QStringLiteral(" • ") + currencySymbol
                                         + QLatin1Char(' ') + wholeAmount(item.labelPrice()),
                                     "bodySmall", 1, row);
    subtitle->setObjectName("labelQueueSubtitle");
    subtitle->setProperty("tvData", true);
    texts->addWidget(subtitle);
    // Built for the problem and the requested name alone, so the business name and currency prefix
    // are left empty. The settings matter here, so a change of settings needs a new setQueue to
    // refresh the warnings.
    const BarcodeLabelContent content = BarcodeLabelContent::of(QString(), QString(), item, settings);
    if (const QString problem = content.problem(); !problem.isEmpty()) {
        auto* warning = textLabel(translate(problem).arg(content.requestedName()), "bodySmall", row);
        warning->setObjectName("labelQueueProblem");
        warning->setWordWrap(true);
        warning->setStyleSheet(QStringLiteral("color: %1;").arg(label_studio::amber().name()));
        texts->addWidget(warning);
    }
    line->addLayout(texts, 1);
    // A barcode that is absent, empty or made of spaces counts as none, so the button shows in
    // those three cases.
    if (item.product.barcode.value_or(QString()).trimmed().isEmpty()) {
        auto* save = new KitButton(translateLabel(QStringLiteral("Save Barcode")), ButtonKind::text, row);
        save->setObjectName("labelQueueSaveBarcode");
        save->setStyleSheet(QStringLiteral("color: %1;").arg(label_studio::green().name()));
        connect(save, &QPushButton::clicked, this, [this, index] { emit saveBarcodeRequested(index); });
        line->addWidget(save);
    }
    auto* minus = new KitButton(QStringLiteral("−"), ButtonKind::outlined, row);
    minus->setObjectName("labelQueueMinus");
    minus->setAccessibleName(translate(QStringLiteral("One copy less")));
    minus->setFixedWidth(36);
    auto* copies = textLabel(QString::number(item.copies), "titleSmall", row, Qt::AlignCenter);
    copies->setObjectName("labelQueueCopies");
    // Keeps the buttons from moving when the count goes from one narrow digit to two.
    copies->setMinimumWidth(28);
    auto* plus = new KitButton(QStringLiteral("+"), ButtonKind::outlined, row);
    plus->setObjectName("labelQueuePlus");
    plus->setAccessibleName(translate(QStringLiteral("One copy more")));
    plus->setFixedWidth(36);
    // Minus is emitted whatever the count is, even at one copy; the receiver decides what becomes
    // of the entry.
    connect(minus, &QPushButton::clicked, this, [this, index] { emit minusRequested(index); });
    connect(plus, &QPushButton::clicked, this, [this, index] { emit plusRequested(index); });
    line->addWidget(minus);
    line->addWidget(copies);
    line->addWidget(plus);
    return row;
}

} // namespace tv

#include "moc_label_queue_card.cpp"
