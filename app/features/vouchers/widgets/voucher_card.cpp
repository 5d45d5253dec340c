#include "voucher_card.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "features/vouchers/models/voucher_amount_text.h"
#include "features/vouchers/widgets/voucher_card_parts.h"
#include "features/vouchers/widgets/voucher_type_chip_row.h"
#include "features/vouchers/widgets/voucher_type_style.h"
#include "l10n/translate.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QColor kCancelled(0xF4, 0x43, 0x36);
const QColor kDraft(0x9E, 0x9E, 0x9E);
const QColor kApproved(0x4C, 0xAF, 0x50);

QString firstPresent(std::initializer_list<const std::optional<QString>*> fields)
{
    for (const std::optional<QString>* field : fields)
        if (*field && !(*field)->trimmed().isEmpty())
            return **field;
    return {};
}

} // namespace

QString voucherCardSubject(const VoucherModel& voucher)
{
    const QString subject = firstPresent({&voucher.partyName, &voucher.accountName, &voucher.narration});
    return subject.isEmpty() ? translate(QStringLiteral("General Ledger")) : subject;
}

QString voucherCardDateLine(const VoucherModel& voucher)
{
    const QDate day = voucher.voucherDate.toLocalTime().date();
    return QStringLiteral("%1/%2/%3 \u2022 %4").arg(day.day()).arg(day.month()).arg(day.year()).arg(translate(voucher.paymentMethod.toUpper()));
}

QColor voucherStatusColour(const VoucherModel& voucher)
{
    if (voucher.isCancelled())
        return kCancelled;
    if (voucher.isDraft())
        return kDraft;
    return kApproved;
}

VoucherCard::VoucherCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("voucherCard");
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);

    m_square = new VoucherTypeSquare(this);
    row->addWidget(m_square, 0, Qt::AlignVCenter);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(3);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    m_typeBadge = new VoucherPill(10, 0.15, this);
    m_typeBadge->setObjectName("voucherCardType");
    head->addWidget(m_typeBadge, 0, Qt::AlignVCenter);
    m_number = new ElidedLabel(QString(), "bodyLarge", 1, this);
    m_number->setObjectName("voucherCardNumber");
    QFont bold = m_number->font();
    bold.setBold(true);
    m_number->setFont(bold);
    head->addWidget(m_number, 1);
    middle->addLayout(head);
    m_subject = new ElidedLabel(QString(), "bodyLarge", 1, this);
    m_subject->setObjectName("voucherCardSubject");
    middle->addWidget(m_subject);
    m_date = new ElidedLabel(QString(), "bodyMedium", 1, this);
    m_date->setObjectName("voucherCardDate");
    middle->addWidget(m_date);
    row->addLayout(middle, 1);

    auto* end = new QVBoxLayout;
    end->setSpacing(6);
    m_amount = new QLabel(this);
    m_amount->setObjectName("voucherCardAmount");
    m_amount->setTextFormat(Qt::RichText);
    // An amount reads left to right in Urdu too.
    m_amount->setLayoutDirection(Qt::LeftToRight);
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    end->addWidget(m_amount, 0, Qt::AlignRight);
    m_status = new VoucherPill(9, 0.12, this);
    m_status->setObjectName("voucherCardStatus");
    end->addWidget(m_status, 0, Qt::AlignRight);
    end->addStretch(1);
    row->addLayout(end);
}

QString voucherCardStyle()
{
    const ThemeColors& c = KitTheme::colors();
    return QStringLiteral("#voucherCard { background: %1; border: 1px solid %2; border-radius: 12px; }"
                          "#voucherCard:focus { border: 2px solid %3; }")
        .arg(c.card.name(), c.fieldBorder.name(), c.primary.name());
}

void VoucherCard::bind(const VoucherModel& voucher)
{
    m_id = voucher.id;
    const VoucherTypeStyle& style = voucherTypeStyle(voucher.voucherType);
    m_square->setLook(style.icon, style.colour);
    m_typeBadge->setLook(voucherTypeShortText(voucher.voucherType), style.colour);
    m_number->setFullText(voucher.voucherNumber);
    m_subject->setFullText(voucherCardSubject(voucher));
    m_date->setFullText(voucherCardDateLine(voucher));
    m_struck = voucher.isCancelled();
    m_amountColour = m_struck ? kDraft : style.colour;
    m_amountPlain = voucherAmountText(voucher.totalAmount);
    const QString amount = m_amountPlain.toHtmlEscaped();
    m_amount->setText(QStringLiteral("<span style=\"color:%1; font-size:14pt; font-weight:800;%2\">%3</span>")
                          .arg(m_amountColour.name(), m_struck ? QStringLiteral(" text-decoration: line-through;") : QString(), amount));
    const QColor status = voucherStatusColour(voucher);
    m_status->setLook(translate(voucher.status.toUpper()), status);
    setAccessibleName(voucher.voucherNumber);
}

QString VoucherCard::numberText() const
{
    return m_number->fullText();
}

QString VoucherCard::subjectText() const
{
    return m_subject->fullText();
}

QString VoucherCard::dateText() const
{
    return m_date->fullText();
}

QString VoucherCard::typeBadgeText() const
{
    return m_typeBadge->text();
}

QString VoucherCard::statusText() const
{
    return m_status->text();
}

QColor VoucherCard::statusColour() const
{
    return m_status->colour();
}

void VoucherCard::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !m_id.isEmpty())
        emit tapped(m_id);
}

void VoucherCard::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && !m_id.isEmpty()) {
        emit tapped(m_id);
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace tv

#include "moc_voucher_card.cpp"
