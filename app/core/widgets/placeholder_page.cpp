#include "placeholder_page.h"

#include "app_bar.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

PlaceholderPage::PlaceholderPage(const QString& pageName, const QString& note, const QVariantMap& args, QWidget* parent)
    : QWidget(parent), m_pageName(pageName), m_args(args)
{
    setObjectName(pageName);
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new AppBar(pageName, this);
    connect(bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    column->addWidget(bar);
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
    setObjectName(pageName);
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(content);
}

} // namespace tv
