#include "placeholder_page.h"

#include "app_bar.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {
// The page as the router shows it: named after its page, styled, one column edge to edge.
QVBoxLayout* pageColumn(QWidget& page, const QString& pageName)
{
    page.setObjectName(pageName);
    page.setProperty("tvRole", "page");
    // A QWidget subclass does not paint a style sheet background without this attribute.
    page.setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}
} // namespace

PlaceholderPage::PlaceholderPage(const QString& pageName, const QString& note, const QVariantMap& args, QWidget* parent)
    : QWidget(parent), m_pageName(pageName), m_args(args)
{
    QVBoxLayout* column = pageColumn(*this, pageName);
    auto* bar = new AppBar(pageName, this);
    connect(bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    column->addWidget(bar);
    // Spare height is split 1 to 2 around the text: of 300 pixels, 100 go above and 200 below.
    column->addStretch(1);
    auto* title = new QLabel(pageName, this);
    title->setObjectName("placeholderTitle");
    title->setProperty("tvText", "displayMedium");
    title->setAlignment(Qt::AlignCenter);
    auto* soon = new QLabel(note, this);
    soon->setProperty("tvText", "bodyMedium");
    soon->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(8);
    column->addWidget(soon);
    column->addStretch(2);
}

PlaceholderPage::PlaceholderPage(const QString& pageName, const QVariantMap& args, QWidget* content, QWidget* parent)
    : QWidget(parent), m_pageName(pageName), m_args(args)
{
    QVBoxLayout* column = pageColumn(*this, pageName);
    // The layout makes the content a child of this page, which then deletes it.
    column->addWidget(content);
}

} // namespace tv

#include "moc_placeholder_page.cpp"
