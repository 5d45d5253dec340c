/*
 * Stacks four pages in the order of the Shown enum, so a page's index is its enum value and
 * showing a state is just a change of index. The constructor fills all four and starts on the
 * spinner; setPage() later swaps the empty or content page without disturbing the order or the
 * state on show.
 */
#include "partnership_tab_states.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// A text takes the width to wrap in; a spinner keeps its size in the middle.
QWidget* centred(QWidget* inner, QWidget* parent, Qt::Alignment alignment = Qt::AlignHCenter)
{
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    column->addWidget(inner, 0, alignment);
    column->addStretch(1);
    return holder;
}

QLabel* centredText(const QString& name, QWidget* parent)
{
    QLabel* label = textLabel(QString(), "bodyMedium", parent, Qt::AlignCenter);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

PartnershipTabStates::PartnershipTabStates(const QString& name, QWidget* parent) : QStackedWidget(parent)
{
    setObjectName(name + QStringLiteral("States"));
    m_spinner = new Spinner(32, this);
    m_spinner->setObjectName(name + QStringLiteral("Spinner"));
    addWidget(centred(m_spinner, this));
    m_error = centredText(name + QStringLiteral("Error"), this);
    // Captures the label rather than the widget, and runs once now and again when the theme
    // changes.
    auto restyle = [error = m_error] { error->setStyleSheet(QStringLiteral("color: %1;").arg(KitTheme::colors().error.name())); };
    restyle();
    KitTheme::follow(m_error, restyle);
    addWidget(centred(m_error, this, {}));
    m_empty = centredText(name + QStringLiteral("Empty"), this);
    addWidget(centred(m_empty, this, {}));
    // A blank page holds index 3 until setContent() replaces it.
    addWidget(new QWidget(this));
    showLoading();
}

void PartnershipTabStates::setPage(int at, QWidget* page)
{
    // Taking a page out shifts the ones after it and can change the current one. With content (3)
    // on show and the empty page (2) replaced, index 3 is put back at the end.
    const int shown = currentIndex();
    QWidget* old = widget(at);
    removeWidget(old);
    insertWidget(at, page);
    // removeWidget() only takes the page out of the stack; it does not delete it.
    delete old;
    setCurrentIndex(shown);
}

void PartnershipTabStates::setContent(QWidget* content)
{
    setPage(PartnershipTabStates::content, content);
}

void PartnershipTabStates::setEmptyText(const QString& text)
{
    if (m_empty)
        m_empty->setText(text);
}

void PartnershipTabStates::setEmptyPage(QWidget* page)
{
    // The label lies inside the page that setPage() deletes, so the pointer is dropped first;
    // setEmptyText() then does nothing.
    m_empty = nullptr;
    setPage(empty, page);
}

void PartnershipTabStates::showEmpty(const QString& text)
{
    setEmptyText(text);
    showEmpty();
}

void PartnershipTabStates::showError(const QString& error)
{
    m_error->setText(translate(QStringLiteral("Error: ")) + error);
    setCurrentIndex(failed);
}

} // namespace tv

#include "moc_partnership_tab_states.cpp"
