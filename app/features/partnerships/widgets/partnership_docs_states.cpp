/*
 * Stacks a spinner, an error text, an empty text and the caller's list, and shows one at a time.
 * The pages are added in the order of the Shown enum, so a page's index is also its state, and
 * shown() simply casts the index back.
 */
#include "partnership_docs_states.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// A text takes the width to wrap in; a spinner keeps its size in the middle.
QWidget* statesCentred(QWidget* inner, QWidget* parent, Qt::Alignment alignment = Qt::AlignHCenter)
{
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 24, 24, 24);
    // Equal stretches above and below keep the inner widget at mid-height.
    column->addStretch(1);
    column->addWidget(inner, 0, alignment);
    column->addStretch(1);
    return holder;
}

QLabel* statesText(const QString& text, const QString& name, QWidget* parent)
{
    QLabel* label = textLabel(text, "bodyMedium", parent, Qt::AlignCenter);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

DocsListStates::DocsListStates(QWidget* list, const QString& emptyText, const QString& name, QWidget* parent) : QStackedWidget(parent)
{
    setObjectName(name + QStringLiteral("States"));
    auto* spinner = new Spinner(32, this);
    spinner->setObjectName(name + QStringLiteral("Spinner"));
    addWidget(statesCentred(spinner, this));
    m_error = statesText(QString(), name + QStringLiteral("Error"), this);
    // Plain text shows a reason containing angle brackets literally instead of reading it as
    // markup.
    m_error->setTextFormat(Qt::PlainText);
    auto restyle = [error = m_error] { error->setStyleSheet(QStringLiteral("color: %1;").arg(KitTheme::colors().error.name())); };
    restyle();
    // The label is passed as the follower and the callback captures only its pointer, not the
    // whole stack.
    KitTheme::follow(m_error, restyle);
    addWidget(statesCentred(m_error, this, {}));
    addWidget(statesCentred(statesText(emptyText, name + QStringLiteral("Empty"), this), this, {}));
    // Added last to get the index of content; the stack becomes the list's parent.
    addWidget(list);
}

void DocsListStates::showFailure(const QString& error)
{
    m_error->setText(translate(QStringLiteral("Error: ")) + error);
    setCurrentIndex(failed);
}

} // namespace tv

#include "moc_partnership_docs_states.cpp"
