/*
 * Holds two ready pages in a stack, a spinner and a centred message, and flips between them by
 * index. The pages are found by position, so the order in which the constructor adds them is part
 * of the contract.
 */
#include "partnership_partners_state_pages.h"

#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

// Loading must stay at index 0 and the message at index 1. Pages added later by an owner follow
// from index 2.
PartnershipStatePages::PartnershipStatePages(const QString& namePrefix, QWidget* parent) : QStackedWidget(parent)
{
    auto* loading = new QWidget(this);
    auto* loadingColumn = new QVBoxLayout(loading);
    m_spinner = new Spinner(32, loading);
    m_spinner->setObjectName(namePrefix + QStringLiteral("Spinner"));
    loadingColumn->addWidget(m_spinner, 0, Qt::AlignCenter);
    addWidget(loading);

    auto* message = new QWidget(this);
    auto* messageColumn = new QVBoxLayout(message);
    messageColumn->setContentsMargins(24, 24, 24, 24);
    m_message = textLabel(QString(), "bodyLarge", message, Qt::AlignCenter);
    m_message->setObjectName(namePrefix + QStringLiteral("Message"));
    // Messages can carry error text, which is shown literally even when it contains angle
    // brackets.
    m_message->setTextFormat(Qt::PlainText);
    messageColumn->addWidget(m_message, 0, Qt::AlignCenter);
    addWidget(message);
}

void PartnershipStatePages::showLoading()
{
    setCurrentIndex(0);
}

void PartnershipStatePages::showMessage(const QString& text)
{
    m_message->setText(text);
    setCurrentIndex(1);
}

} // namespace tv

#include "moc_partnership_partners_state_pages.cpp"
