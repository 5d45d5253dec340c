#include "voucher_header_card.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/vouchers/widgets/voucher_type_style.h"
#include "l10n/translate.h"

#include <QtCore/QEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QColor kHeaderTeal(0x0F, 0x76, 0x6E);

QFont headerFont(QFont font, int pixels, QFont::Weight weight, qreal spacing = 0)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    if (spacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

} // namespace

VoucherStatusColours voucherStatusColours(const QString& status)
{
    const QString s = status.trimmed().toLower();
    if (s == QLatin1String("approved"))
        return {QColor(0x15, 0x80, 0x3D), QColor(0xDC, 0xFC, 0xE7)};
    if (s == QLatin1String("draft"))
        return {QColor(0x47, 0x55, 0x69), QColor(0xF1, 0xF5, 0xF9)};
    if (s == QLatin1String("pending"))
        return {QColor(0xB4, 0x53, 0x09), QColor(0xFE, 0xF3, 0xC7)};
    if (s == QLatin1String("cancelled"))
        return {QColor(0xB9, 0x1C, 0x1C), QColor(0xFE, 0xE2, 0xE2)};
    return {QColor(0x43, 0x38, 0xCA), QColor(0xE0, 0xE7, 0xFF)};
}

QString voucherStatusBadgeText(const QString& status)
{
    return translate(status.toUpper());
}

QString voucherDateChipText(const QDateTime& date)
{
    return date.date().toString(QStringLiteral("dd/MM/yyyy"));
}

VoucherHeaderWidget::VoucherHeaderWidget(bool dateTappable, QWidget* parent) : QFrame(parent), m_dateTappable(dateTappable)
{
    setObjectName("voucherHeaderCard");
    setAttribute(Qt::WA_StyledBackground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);

    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    m_mark = new QLabel(this);
    m_mark->setObjectName("voucherHeaderMark");
    m_mark->setFixedSize(44, 44);
    m_mark->setAlignment(Qt::AlignCenter);
    m_mark->setPixmap(makeIcon(IconKind::wallet, kHeaderTeal, 24).pixmap(24, 24));
    first->addWidget(m_mark);

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_brand = new QLabel(QStringLiteral("TALVORO"), this);
    m_brand->setObjectName("voucherHeaderBrand");
    // The brand reads the same in every language.
    m_brand->setProperty("tvData", true);
    m_brand->setFont(headerFont(font(), 11, QFont::ExtraBold, 1.2));
    names->addWidget(m_brand);
    m_business = new ElidedLabel(QString(), "bodyLarge", 1, this);
    m_business->setObjectName("voucherHeaderBusiness");
    m_business->setFont(headerFont(font(), 16, QFont::Bold));
    names->addWidget(m_business);
    first->addLayout(names, 1);

    m_status = new QLabel(this);
    m_status->setObjectName("voucherStatusBadge");
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setFont(headerFont(font(), 11, QFont::ExtraBold, 0.5));
    m_status->setContentsMargins(10, 4, 10, 4);
    first->addWidget(m_status, 0, Qt::AlignVCenter);
    column->addLayout(first);

    m_divider = new QFrame(this);
    m_divider->setObjectName("voucherHeaderDivider");
    m_divider->setFixedHeight(1);
    column->addWidget(m_divider);

    auto* second = new QHBoxLayout;
    second->setSpacing(10);
    m_typeChip = new QWidget(this);
    m_typeChip->setObjectName("voucherTypeChip");
    m_typeChip->setAttribute(Qt::WA_StyledBackground);
    auto* chip = new QHBoxLayout(m_typeChip);
    chip->setContentsMargins(8, 4, 10, 4);
    chip->setSpacing(4);
    m_typeIcon = new QLabel(m_typeChip);
    m_typeIcon->setObjectName("voucherTypeChipIcon");
    m_typeIcon->setFixedSize(16, 16);
    chip->addWidget(m_typeIcon);
    m_typeCode = new QLabel(m_typeChip);
    m_typeCode->setObjectName("voucherTypeChipCode");
    m_typeCode->setFont(headerFont(font(), 12, QFont::ExtraBold));
    chip->addWidget(m_typeCode);
    second->addWidget(m_typeChip, 0, Qt::AlignVCenter);

    m_number = new ElidedLabel(QString(), "bodyLarge", 1, this);
    m_number->setObjectName("voucherHeaderNumber");
    m_number->setFont(headerFont(font(), 15, QFont::Bold, 0.5));
    second->addWidget(m_number, 1);

    m_date = new QPushButton(this);
    m_date->setObjectName("voucherDateChip");
    // A date reads the same way in Urdu.
    m_date->setLayoutDirection(Qt::LeftToRight);
    if (m_dateTappable) {
        m_date->setCursor(Qt::PointingHandCursor);
        connect(m_date, &QPushButton::clicked, this, &VoucherHeaderWidget::dateTapped);
    } else {
        m_date->setFocusPolicy(Qt::NoFocus);
    }
    second->addWidget(m_date, 0, Qt::AlignVCenter);
    column->addLayout(second);

    keepBrandAtReadingStart();
    KitTheme::follow(this, [this] { restyle(); });
    setValues({});
}

void VoucherHeaderWidget::setValues(const VoucherHeaderValues& values)
{
    m_values = values;
    // A name of blanks is still the name the owner gave.
    const bool named = !values.businessName.isEmpty();
    m_business->setFullText(named ? values.businessName : translate(QStringLiteral("My Business")));
    m_business->setProperty("tvData", named);

    m_status->setText(voucherStatusBadgeText(values.status));
    m_status->setVisible(!values.status.isEmpty());

    const VoucherTypeStyle& style = voucherTypeStyle(values.type);
    m_typeIcon->setPixmap(makeIcon(style.icon, style.colour, 16).pixmap(16, 16));
    m_typeCode->setText(voucher_type::code(values.type));
    m_typeCode->setProperty("tvData", true);

    const bool numbered = !values.voucherNumber.isEmpty();
    m_number->setFullText(numbered ? values.voucherNumber : translate(QStringLiteral("AUTO-NUMBER")));
    m_number->setProperty("tvData", numbered);

    m_date->setText(voucherDateChipText(values.voucherDate));
    // The form rebuilds the card on every key: the sheet is set again only when a colour changes.
    const QString look = voucher_type::name(values.type) + u'/' + values.status.trimmed().toLower();
    if (look != m_look) {
        m_look = look;
        restyle();
    }
}

void VoucherHeaderWidget::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        keepBrandAtReadingStart();
}

void VoucherHeaderWidget::keepBrandAtReadingStart()
{
    // The brand is Latin: left alone it would sit on the left of a right-to-left card.
    m_brand->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
}

void VoucherHeaderWidget::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    const VoucherStatusColours status = voucherStatusColours(m_values.status);
    const QColor type = voucherTypeStyle(m_values.type).colour;
    m_date->setIcon(makeIcon(IconKind::calendar, c.bodyMedium, 16));
    setStyleSheet(QStringLiteral("#voucherHeaderCard { background: %1; border: 1px solid %2; border-radius: 14px; }"
                                 "#voucherHeaderMark { background: %3; border-radius: 10px; }"
                                 "#voucherHeaderBrand { color: %4; }"
                                 "#voucherHeaderBusiness, #voucherHeaderNumber { color: %5; }"
                                 "#voucherHeaderDivider { background: %2; }"
                                 "#voucherStatusBadge { color: %6; background: %7; border-radius: 11px; }"
                                 "#voucherTypeChip { background: %8; border: 1px solid %9; border-radius: 8px; }"
                                 "#voucherTypeChipCode { color: %10; }"
                                 "#voucherDateChip { color: %5; background: %11; border: 1px solid %2; border-radius: 8px;"
                                 " padding: 5px 10px; font-size: 13px; font-weight: 600; }")
                      .arg(c.card.name(), c.fieldBorder.name(), KitTheme::rgba(kHeaderTeal, 0.12), kHeaderTeal.name(), c.bodyLarge.name(),
                           status.text.name(), status.background.name(), KitTheme::rgba(type, 0.12), KitTheme::rgba(type, 0.30))
                      .arg(type.name(), c.fieldFill.name()));
}

} // namespace tv

#include "moc_voucher_header_card.cpp"
