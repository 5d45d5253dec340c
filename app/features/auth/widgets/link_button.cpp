#include "link_button.h"

#include "core/widgets/buttons.h"
#include "core/widgets/text_label.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

KitButton* linkButton(const QString& text, QWidget* parent)
{
    auto* link = new KitButton(text, ButtonKind::text, parent);
    // Tight and at the size of the text around it, so a link sits in a line of text.
    link->setStyleSheet(QStringLiteral("padding: 4px 2px; font-size: 14px; text-decoration: underline;"));
    link->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return link;
}

SentenceWithLink sentenceWithLink(const QString& text, const QString& linkText, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setLayoutDirection(Qt::LeftToRight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    QLabel* words = textLabel(text, "bodyMedium", row);
    words->setWordWrap(false);
    layout->addWidget(words);
    KitButton* link = linkButton(linkText, row);
    layout->addWidget(link);
    layout->addStretch(1);
    return {row, link};
}

} // namespace tv
