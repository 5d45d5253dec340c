#include "expense_account_card.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/cashbook/widgets/cash_book_colours.h"
#include "core/widgets/text_label.h"
#include "features/expenses/widgets/expense_amount_text.h"
#include "l10n/translate.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

ExpenseAccountCard::ExpenseAccountCard(ExpenseAccountModel account, QWidget* parent) : QFrame(parent), m_account(std::move(account))
{
    setObjectName("expenseAccountCard");
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto* mark = new QLabel(this);
    mark->setObjectName("expenseAccountMark");
    mark->setFixedSize(40, 40);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(makeIcon(IconKind::wallet, expense_text::kBrand, 22).pixmap(22, 22));
    mark->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(KitTheme::rgba(expense_text::kBrand, 0.12)));
    row->addWidget(mark);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ElidedLabel(m_account.name, "bodyLarge", 1, this);
    name->setObjectName("expenseAccountCardName");
    name->setProperty("tvData", true);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    texts->addWidget(name);
    // An account saved with an empty description shows an empty line; one without any, a hint.
    auto* second = new ElidedLabel(m_account.description ? *m_account.description : translate(QStringLiteral("Tap to view entries")), "bodyMedium", 1, this);
    second->setObjectName("expenseAccountCardDescription");
    second->setProperty("tvData", m_account.description.has_value());
    second->setMinimumHeight(second->fontMetrics().height());
    texts->addWidget(second);
    row->addLayout(texts, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    m_net = textLabel(QString(), "bodyLarge", this, Qt::AlignTrailing | Qt::AlignVCenter);
    m_net->setObjectName("expenseAccountCardNet");
    m_net->setWordWrap(false);
    // An amount reads left to right in Urdu too.
    m_net->setLayoutDirection(Qt::LeftToRight);
    right->addWidget(m_net);
    auto* chevron = new QLabel(this);
    chevron->setObjectName("expenseAccountCardChevron");
    chevron->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    chevron->setPixmap(makeIcon(IconKind::chevron, KitTheme::colors().bodyMedium, 16).pixmap(16, 16));
    right->addWidget(chevron);
    row->addLayout(right);
    setNet(std::nullopt, QString());

    cashFollowTheme(this, [this] {
        const ThemeColors& c = KitTheme::colors();
        setStyleSheet(QStringLiteral("#expenseAccountCard { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                     "#expenseAccountCard:focus { border-color: %3; }")
                          .arg(c.card.name(), c.fieldBorder.name(), c.primary.name()));
    });
}

void ExpenseAccountCard::setNet(std::optional<Money> outLessIn, const QString& symbol)
{
    if (!outLessIn) {
        m_net->setText(QStringLiteral("\u2014"));
        m_net->setStyleSheet(QString());
        setAccessibleName(m_account.name);
        return;
    }
    m_net->setText(expense_text::netText(symbol, *outLessIn));
    m_net->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 14px;").arg(expense_text::netColour(*outLessIn).name()));
    setAccessibleName(m_account.name + QStringLiteral(", ") + m_net->text());
}

QString ExpenseAccountCard::netText() const
{
    return m_net->text();
}

void ExpenseAccountCard::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

void ExpenseAccountCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit tapped();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace tv

#include "moc_expense_account_card.cpp"
