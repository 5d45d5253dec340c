/*
 * Builds the list cards and refills them, keeping no state of its own: the calling section holds
 * the items and the three pointers of the frame. A section calls editorListFrame once, then on
 * each change sets the counted title, empties the rows and appends one row per item.
 */
#include "editor_list_section.h"

#include "product_editor_parts.h"

#include "core/widgets/buttons.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

EditorListFrame editorListFrame(QWidget* section, IconKind icon, const char* sectionName, const QString& addText, const char* addName)
{
    auto* outer = new QVBoxLayout(section);
    outer->setContentsMargins(0, 0, 0, 0);
    // The title starts empty; setCountedTitle fills it once the caller knows its count.
    EditorSection s = editorSection(icon, QString(), sectionName);
    outer->addWidget(s.card);
    EditorListFrame frame;
    frame.title = s.title;
    frame.rows = new QVBoxLayout;
    frame.rows->setSpacing(8);
    s.body->addLayout(frame.rows);
    frame.add = new KitButton(addText, ButtonKind::outlined, section);
    frame.add->setObjectName(addName);
    s.body->addWidget(frame.add);
    return frame;
}

void setCountedTitle(QLabel* title, const QString& text, qsizetype count)
{
    // arg() runs on the suffix alone, so a "%1" inside the text stays as it is. "Items" with 2
    // gives "Items (2)".
    title->setText(text + QStringLiteral(" (%1)").arg(count));
}

void clearRows(QLayout* rows)
{
    // takeAt returns null once the layout is empty, which ends the loop. Deleting a layout item
    // leaves its widget alive, so the widget is deleted separately, and at once.
    while (QLayoutItem* item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QLabel* plainLabel(const QString& text, const char* objectName)
{
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    // By default QLabel guesses the format, and a name such as "<b>Box</b>" would be drawn as
    // markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void removeWhenClicked(QToolButton* button, QObject* context, std::function<void()> remove)
{
    // The queued call carries its own copy of `remove`, so it survives the deletion of the button.
    // It is dropped if the context is destroyed first.
    QObject::connect(button, &QToolButton::clicked, context,
                     [context, remove] { QMetaObject::invokeMethod(context, remove, Qt::QueuedConnection); });
}

void addEditorListRow(QVBoxLayout* rows, const QString& rowName, QLabel* first, QLabel* second, const char* deleteName,
                      QObject* context, std::function<void()> remove)
{
    auto* row = new QWidget;
    row->setObjectName(rowName);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(first);
    texts->addWidget(second);
    // Joining the row's layout makes the two labels children of `row`, so clearRows deletes them
    // with it.
    line->addLayout(texts, 1);
    auto* button = new QToolButton;
    button->setObjectName(deleteName);
    button->setIcon(makeIcon(IconKind::bin, QColor(0xDC, 0x26, 0x26), 20));
    button->setAutoRaise(true);
    button->setToolTip(translate(QStringLiteral("Delete")));
    button->setAccessibleName(button->toolTip());
    line->addWidget(button, 0, Qt::AlignVCenter);
    removeWhenClicked(button, context, std::move(remove));
    rows->addWidget(row);
}

} // namespace tv
