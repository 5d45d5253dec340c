#include "voucher_summary_card.h"

#include "core/documents/number_to_words.h"
#include "core/utils/app_fonts.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/vouchers/models/voucher_amount_text.h"
#include "features/vouchers/widgets/voucher_attachment_preview.h"
#include "features/vouchers/widgets/voucher_type_style.h"
#include "l10n/translate.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QColor kSummaryPaidInFull(0x15, 0x80, 0x3D);
const QColor kSummaryStillOwed(0xDC, 0x26, 0x26);

QFont summaryFont(QFont font, int pixels, QFont::Weight weight)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QLabel* summaryLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

QString voucherPaidFieldText(Money typed)
{
    if (!typed.isPositive())
        return {};
    const qint64 paisas = typed.paisas();
    QString fraction = QStringLiteral("%1").arg(paisas % 100, 2, 10, QLatin1Char('0'));
    if (fraction.endsWith(u'0'))
        fraction.chop(1);
    return QStringLiteral("%1.%2").arg(paisas / 100).arg(fraction);
}

Money voucherPaidFromText(const QString& text)
{
    QString t = text.trimmed();
    if (t.endsWith(u'.'))
        t.chop(1);
    const auto amount = Money::fromText(t);
    return amount && !amount->isNegative() ? *amount : Money();
}

VoucherSummaryCard::VoucherSummaryCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("voucherSummaryCard");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);

    auto* title = summaryLabel(translate(QStringLiteral("Amount Summary")), "voucherSummaryTitle", this);
    title->setFont(summaryFont(font(), 16, QFont::Bold));
    column->addWidget(title);

    m_subtotal = addRow("voucherSummarySubtotal", translate(QStringLiteral("Subtotal")));
    m_discount = addRow("voucherSummaryDiscount", translate(QStringLiteral("Discount")));
    m_tax = addRow("voucherSummaryTax", translate(QStringLiteral("Tax")));

    auto* divider = new QFrame(this);
    divider->setObjectName("voucherSummaryDivider");
    divider->setFixedHeight(1);
    column->addWidget(divider);

    auto* totalRow = new QHBoxLayout;
    auto* totalLabel = summaryLabel(translate(QStringLiteral("Total Amount")), "voucherSummaryTotalLabel", this);
    totalLabel->setFont(summaryFont(font(), 16, QFont::ExtraBold));
    totalRow->addWidget(totalLabel, 1);
    m_total = summaryLabel(QString(), "voucherSummaryTotal", this);
    m_total->setFont(summaryFont(font(), 22, QFont::ExtraBold));
    m_total->setLayoutDirection(Qt::LeftToRight);
    totalRow->addWidget(m_total);
    column->addLayout(totalRow);

    m_paidRow = new QWidget(this);
    m_paidRow->setObjectName("voucherSummaryPaidRow");
    auto* halves = new QHBoxLayout(m_paidRow);
    halves->setContentsMargins(0, 4, 0, 0);
    halves->setSpacing(12);
    auto* paidHalf = new QVBoxLayout;
    paidHalf->setSpacing(4);
    paidHalf->addWidget(summaryLabel(translate(QStringLiteral("Paid Amount (PKR)")), "voucherSummaryPaidLabel", m_paidRow));
    m_paid = new QLineEdit(m_paidRow);
    m_paid->setObjectName("voucherSummaryPaid");
    m_paid->setPlaceholderText(QStringLiteral("0.00"));
    m_paid->setLayoutDirection(Qt::LeftToRight);
    m_paid->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Digits and one point, no sign: an amount handed over is never negative.
    m_paid->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,13}(\\.\\d{0,2})?")), m_paid));
    connect(m_paid, &QLineEdit::textEdited, this, [this](const QString& text) { emit paidEdited(voucherPaidFromText(text)); });
    paidHalf->addWidget(m_paid);
    halves->addLayout(paidHalf, 1);
    auto* remainingBox = new QFrame(m_paidRow);
    remainingBox->setObjectName("voucherSummaryRemainingBox");
    remainingBox->setAttribute(Qt::WA_StyledBackground);
    auto* remainingColumn = new QVBoxLayout(remainingBox);
    remainingColumn->setContentsMargins(12, 8, 12, 8);
    remainingColumn->setSpacing(2);
    remainingColumn->addWidget(summaryLabel(translate(QStringLiteral("Remaining Balance")), "voucherSummaryRemainingLabel", remainingBox));
    m_remaining = summaryLabel(QString(), "voucherSummaryRemaining", remainingBox);
    m_remaining->setFont(summaryFont(font(), 15, QFont::Bold));
    m_remaining->setLayoutDirection(Qt::LeftToRight);
    remainingColumn->addWidget(m_remaining);
    halves->addWidget(remainingBox, 1);
    column->addWidget(m_paidRow);
    // Handed over more than the total: the rest goes back to the customer, it is not kept.
    m_change = addRow("voucherSummaryChange", translate(QStringLiteral("Change to Give Back")));

    auto* words = new QFrame(this);
    words->setObjectName("voucherSummaryWords");
    words->setAttribute(Qt::WA_StyledBackground);
    auto* wordsColumn = new QVBoxLayout(words);
    wordsColumn->setContentsMargins(12, 10, 12, 10);
    wordsColumn->setSpacing(6);
    auto* wordsTitle = new QHBoxLayout;
    wordsTitle->setSpacing(6);
    auto* wordsIcon = summaryLabel(QString(), "voucherSummaryWordsIcon", words);
    wordsIcon->setPixmap(makeIcon(IconKind::spellcheck, QColor(0x94, 0xA3, 0xB8), 16).pixmap(16, 16));
    wordsTitle->addWidget(wordsIcon);
    wordsTitle->addWidget(summaryLabel(translate(QStringLiteral("Amount in Words")), "voucherSummaryWordsLabel", words), 1);
    wordsColumn->addLayout(wordsTitle);
    m_englishWords = summaryLabel(QString(), "voucherSummaryEnglishWords", words);
    m_englishWords->setWordWrap(true);
    m_englishWords->setFont(summaryFont(font(), 14, QFont::DemiBold));
    // The words are the amount itself, written the same in every language.
    m_englishWords->setProperty("tvData", true);
    m_englishWords->setLayoutDirection(Qt::LeftToRight);
    m_englishWords->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    wordsColumn->addWidget(m_englishWords);
    m_urduWords = summaryLabel(QString(), "voucherSummaryUrduWords", words);
    m_urduWords->setWordWrap(true);
    // Nastaliq letters reach past their advance at the line's ends: the padding keeps them whole.
    QFont nastaliq(urduNastaliqFamily());
    nastaliq.setPixelSize(16);
    m_urduWords->setFont(nastaliq);
    m_urduWords->setProperty("tvData", true);
    m_urduWords->setLayoutDirection(Qt::RightToLeft);
    m_urduWords->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    wordsColumn->addWidget(m_urduWords);
    column->addWidget(words);

    m_photoRow = new QWidget(this);
    m_photoRow->setObjectName("voucherSummaryPhotoRow");
    auto* photo = new QVBoxLayout(m_photoRow);
    photo->setContentsMargins(0, 0, 0, 0);
    photo->setSpacing(6);
    m_changePhoto = new KitButton(translate(QStringLiteral("Change Attached Photo")), ButtonKind::text, IconKind::sync, m_photoRow);
    m_changePhoto->setObjectName("voucherSummaryChangePhoto");
    connect(m_changePhoto, &KitButton::clicked, this, &VoucherSummaryCard::attachRequested);
    photo->addWidget(m_changePhoto, 0, Qt::AlignLeading);
    m_attach = new KitButton(translate(QStringLiteral("Attach Bill / Receipt Photo")), ButtonKind::outlined, IconKind::attachFile, m_photoRow);
    m_attach->setObjectName("voucherSummaryAttach");
    connect(m_attach, &KitButton::clicked, this, &VoucherSummaryCard::attachRequested);
    photo->addWidget(m_attach);
    column->addWidget(m_photoRow);

    KitTheme::follow(this, [this] { restyle(); });
    refresh();
}

VoucherSummaryCard::Row VoucherSummaryCard::addRow(const char* name, const QString& label)
{
    Row r;
    r.row = new QWidget(this);
    r.row->setObjectName(QLatin1String(name));
    auto* line = new QHBoxLayout(r.row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* text = summaryLabel(label, "voucherSummaryRowLabel", r.row);
    text->setFont(summaryFont(font(), 13, QFont::Normal));
    line->addWidget(text, 1);
    r.value = summaryLabel(QString(), "voucherSummaryRowValue", r.row);
    r.value->setFont(summaryFont(font(), 13, QFont::DemiBold));
    r.value->setLayoutDirection(Qt::LeftToRight);
    line->addWidget(r.value);
    layout()->addWidget(r.row);
    return r;
}

void VoucherSummaryCard::setValues(const VoucherSummaryValues& values)
{
    m_values = values;
    if (!m_paidSet) {
        m_paidSet = true;
        m_paid->setText(voucherPaidFieldText(values.paidTyped));
    }
    refresh();
}

void VoucherSummaryCard::refresh()
{
    const VoucherSummaryValues& values = m_values;
    const bool itemBased = voucher_type::isItemBased(values.type);
    m_subtotal.row->setVisible(itemBased && values.subtotal.isPositive());
    m_subtotal.value->setText(voucherAmountText(values.subtotal));
    m_discount.row->setVisible(values.discount.isPositive());
    m_discount.value->setText(QStringLiteral("- ") + voucherAmountText(values.discount));
    m_tax.row->setVisible(values.tax.isPositive());
    m_tax.value->setText(QStringLiteral("+ ") + voucherAmountText(values.tax));
    m_total->setText(voucherAmountText(values.total));

    const bool takesPaid = values.type == VoucherType::sales || values.type == VoucherType::purchase;
    m_paidRow->setVisible(takesPaid);
    m_remaining->setText(voucherAmountText(values.remaining));
    m_change.row->setVisible(takesPaid && values.change.isPositive());
    m_change.value->setText(voucherAmountText(values.change));

    m_englishWords->setText(NumberToWords::toEnglish(values.total));
    m_urduWords->setText(NumberToWords::toUrdu(values.total));

    const QString attachment = values.attachment.value_or(QString()).trimmed();
    if (attachment != m_previewOf || (attachment.isEmpty() && m_preview)) {
        // The form clears the photo from inside the preview's own Remove click: the preview goes
        // once that click has returned, out of sight and deaf from now.
        if (m_preview) {
            m_preview->hide();
            m_preview->disconnect(this);
            m_preview->deleteLater();
        }
        m_preview = nullptr;
        m_previewOf = attachment;
        if (!attachment.isEmpty()) {
            m_preview = new VoucherAttachmentPreview(attachment, true, m_photoRow);
            connect(m_preview, &VoucherAttachmentPreview::removeRequested, this, &VoucherSummaryCard::removeAttachmentRequested);
            static_cast<QVBoxLayout*>(m_photoRow->layout())->insertWidget(0, m_preview);
        }
    }
    m_changePhoto->setVisible(m_preview != nullptr);
    m_attach->setVisible(m_preview == nullptr);
    // The form rebuilds the card on every key: the sheet is set again only when a colour changes.
    const QString look = voucher_type::name(values.type) + (values.remaining.isPositive() ? u'+' : u'-');
    if (look != m_look) {
        m_look = look;
        restyle();
    }
}

void VoucherSummaryCard::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    // Labels and the Urdu words at 70 % of the text colour.
    const QString soft = KitTheme::rgba(c.bodyLarge, 0.7);
    setStyleSheet(QStringLiteral("#voucherSummaryCard { background: %1; border: 1px solid %2; border-radius: 14px; }"
                                 "#voucherSummaryTitle, #voucherSummaryTotalLabel, #voucherSummaryRowValue { color: %3; }"
                                 "#voucherSummaryRowLabel { color: %4; }"
                                 "#voucherSummaryDivider { background: %2; }"
                                 "#voucherSummaryTotal { color: %5; }"
                                 "#voucherSummaryDiscount #voucherSummaryRowValue { color: %6; }"
                                 "#voucherSummaryChange #voucherSummaryRowValue { color: %6; font-weight: 700; }"
                                 "#voucherSummaryRemainingBox, #voucherSummaryWords { background: %7; border: 1px solid %2; border-radius: 10px; }"
                                 "#voucherSummaryRemainingLabel, #voucherSummaryPaidLabel, #voucherSummaryWordsLabel { color: %8; font-size: 12px; }"
                                 "#voucherSummaryRemaining { color: %9; }"
                                 "#voucherSummaryEnglishWords { color: %3; }"
                                 "#voucherSummaryUrduWords { color: %4; font-family: \"%10\"; padding: 2px 8px; }")
                      .arg(c.card.name(), c.fieldBorder.name(), c.bodyLarge.name(), soft, voucherTypeStyle(m_values.type).colour.name(),
                           kSummaryPaidInFull.name(), c.fieldFill.name(), c.bodyMedium.name(),
                           (m_values.remaining.isPositive() ? kSummaryStillOwed : kSummaryPaidInFull).name())
                      .arg(urduNastaliqFamily()));
}

} // namespace tv

#include "moc_voucher_summary_card.cpp"
