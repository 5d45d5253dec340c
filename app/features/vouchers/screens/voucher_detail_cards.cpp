#include "voucher_detail_cards.h"

#include "core/documents/number_to_words.h"
#include "core/utils/app_fonts.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/vouchers/models/voucher_amount_text.h"
#include "features/vouchers/widgets/voucher_type_style.h"
#include "l10n/translate.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv::voucher_detail {

namespace {

const QColor kDebit{0x16, 0xA3, 0x4A};
const QColor kCredit{0x25, 0x63, 0xEB};
const QColor kCancelled{0xDC, 0x26, 0x26};

bool given(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}

QColor muted()
{
    return KitTheme::colors().bodyMedium;
}

QLabel* label(const QString& text, QWidget* parent, const char* name = nullptr, int px = 14, int weight = 400,
              std::optional<QColor> colour = std::nullopt)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QString css = QStringLiteral("font-size: %1px; font-weight: %2;").arg(px).arg(weight);
    if (colour)
        css += QStringLiteral(" color: %1;").arg(colour->name());
    l->setStyleSheet(css);
    return l;
}

QFrame* card(QWidget* parent, const char* name, QVBoxLayout** rows)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setAttribute(Qt::WA_StyledBackground);
    const ThemeColors& c = KitTheme::colors();
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                             .arg(QLatin1String(name), c.card.name(), c.fieldBorder.name()));
    *rows = new QVBoxLayout(frame);
    (*rows)->setContentsMargins(16, 14, 16, 14);
    (*rows)->setSpacing(8);
    return frame;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(KitTheme::colors().fieldBorder.name()));
    return line;
}

QWidget* titleRow(std::optional<IconKind> icon, const QString& title, QWidget* parent, const char* name)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    if (icon) {
        auto* glyph = new QLabel(row);
        glyph->setPixmap(makeIcon(*icon, KitTheme::colors().primary, 20).pixmap(20, 20));
        line->addWidget(glyph);
    }
    line->addWidget(label(title, row, name, 15, 700), 1);
    return row;
}

// A label and its value on one row, or a narration's label over its text in full.
QWidget* detailRow(const QString& key, const QString& value, QWidget* parent, const char* name)
{
    auto* row = new QWidget(parent);
    if (key.toLower().contains(QStringLiteral("narration"))) {
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        // Placed at the reading start whatever the script of the text (a wrapped label would
        // otherwise follow its own letters' direction).
        column->addWidget(label(translate(key), row, nullptr, 12, 400, muted()), 0, Qt::AlignLeading);
        QLabel* text = label(value, row, name, 14, 600);
        column->addWidget(text, 0, Qt::AlignLeading);
        return row;
    }
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(label(translate(key), row, nullptr, 14, 400, muted()), 0, Qt::AlignTop);
    QLabel* text = label(value, row, name, 14, 600);
    text->setAlignment(Qt::AlignTrailing | Qt::AlignTop);
    line->addWidget(text, 1);
    return row;
}

} // namespace

QString auditTime(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    return QStringLiteral("%1/%2 %3:%4")
        .arg(local.date().day())
        .arg(local.date().month())
        .arg(local.time().hour())
        .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
}

QString quantityText(double quantity)
{
    QString text = QString::number(quantity, 'f', 6);
    while (text.endsWith(u'0') && !text.endsWith(QStringLiteral(".0")))
        text.chop(1);
    return text;
}

QWidget* cancelledBanner(const VoucherModel& v, QWidget* parent)
{
    if (v.status.toLower() != VoucherModel::kCancelled)
        return nullptr;
    auto* banner = new QFrame(parent);
    banner->setObjectName(QStringLiteral("voucherDetailCancelledBanner"));
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setStyleSheet(QStringLiteral("QFrame#voucherDetailCancelledBanner { background: %1; border-radius: 12px; }").arg(kCancelled.name()));
    auto* line = new QHBoxLayout(banner);
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(12);
    auto* glyph = new QLabel(banner);
    glyph->setPixmap(makeIcon(IconKind::cancel, Qt::white, 24).pixmap(24, 24));
    line->addWidget(glyph, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(label(translate(QStringLiteral("VOUCHER CANCELLED & REVERSED")), banner, "voucherDetailCancelledTitle", 15, 800, Qt::white));
    if (given(v.cancelledReason))
        texts->addWidget(label(translate(QStringLiteral("Reason")) + QStringLiteral(": ") + *v.cancelledReason, banner,
                               "voucherDetailCancelledReason", 13, 500, Qt::white));
    line->addLayout(texts, 1);
    return banner;
}

QWidget* detailsCard(const VoucherModel& v, QWidget* parent)
{
    QVBoxLayout* rows = nullptr;
    QFrame* frame = card(parent, "voucherDetailDetailsCard", &rows);
    if (given(v.partyName)) {
        rows->addWidget(detailRow(QStringLiteral("Party"), *v.partyName, frame, "voucherDetailParty"));
        if (given(v.partyPhone))
            rows->addWidget(detailRow(QStringLiteral("Phone"), *v.partyPhone, frame, "voucherDetailPhone"));
        rows->addWidget(divider(frame));
    }
    const QString account = given(v.accountName) ? *v.accountName : translate(QStringLiteral("Cash in Hand"));
    rows->addWidget(detailRow(QStringLiteral("Account"), account, frame, "voucherDetailAccount"));
    rows->addWidget(detailRow(QStringLiteral("Payment Method"), v.paymentMethod.toUpper(), frame, "voucherDetailMethod"));
    if (given(v.referenceNo))
        rows->addWidget(detailRow(QStringLiteral("Reference #"), *v.referenceNo, frame, "voucherDetailReference"));
    if (given(v.narration))
        rows->addWidget(detailRow(QStringLiteral("Narration"), *v.narration, frame, "voucherDetailNarration"));
    return frame;
}

QWidget* itemsCard(const VoucherModel& v, QWidget* parent)
{
    if (!voucher_type::isItemBased(v.voucherType) || v.items.isEmpty())
        return nullptr;
    QVBoxLayout* rows = nullptr;
    QFrame* frame = card(parent, "voucherDetailItemsCard", &rows);
    rows->addWidget(titleRow(IconKind::receiptSlip, translate(QStringLiteral("Line Items")), frame, "voucherDetailItemsTitle"));
    rows->addWidget(divider(frame));
    for (const VoucherItemModel& line : v.items) {
        auto* row = new QWidget(frame);
        row->setObjectName(QStringLiteral("voucherDetailItemRow"));
        auto* grid = new QHBoxLayout(row);
        grid->setContentsMargins(0, 2, 0, 2);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(label(line.productName, row, nullptr, 14, 600));
        texts->addWidget(label(quantityText(line.quantity) + u' ' + line.unit + QStringLiteral(" × PKR ") + voucherAmountDigits(line.rate),
                               row, nullptr, 12, 400, muted()));
        grid->addLayout(texts, 1);
        QLabel* total = label(voucherAmountText(line.totalAmount), row, nullptr, 14, 700);
        total->setWordWrap(false);
        grid->addWidget(total, 0, Qt::AlignTop);
        rows->addWidget(row);
    }
    return frame;
}

QWidget* postingsCard(const VoucherModel& v, QWidget* parent)
{
    if (v.entries.isEmpty())
        return nullptr;
    QVBoxLayout* rows = nullptr;
    QFrame* frame = card(parent, "voucherDetailPostingsCard", &rows);
    rows->addWidget(titleRow(IconKind::accountTree, translate(QStringLiteral("Double-Entry General Ledger Postings")), frame,
                             "voucherDetailPostingsTitle"));
    rows->addWidget(divider(frame));
    for (const VoucherEntryModel& line : v.entries) {
        auto* row = new QWidget(frame);
        row->setObjectName(QStringLiteral("voucherDetailPostingRow"));
        auto* grid = new QGridLayout(row);
        grid->setContentsMargins(0, 2, 0, 2);
        grid->setHorizontalSpacing(8);
        grid->setColumnStretch(0, 5);
        grid->setColumnStretch(1, 3);
        grid->setColumnStretch(2, 3);
        auto* account = new QVBoxLayout;
        account->setSpacing(2);
        account->addWidget(label(line.accountName, row, nullptr, 14, 600));
        if (given(line.narration))
            account->addWidget(label(*line.narration, row, nullptr, 12, 400, muted()));
        grid->addLayout(account, 0, 0);
        const QString dr = line.debit.isPositive() ? QStringLiteral("Dr ") + voucherAmountText(line.debit) : QString();
        const QString cr = line.credit.isPositive() ? QStringLiteral("Cr ") + voucherAmountText(line.credit) : QString();
        QLabel* debit = label(dr, row, "voucherDetailPostingDebit", 13, 600, kDebit);
        QLabel* credit = label(cr, row, "voucherDetailPostingCredit", 13, 600, kCredit);
        debit->setAlignment(Qt::AlignTrailing | Qt::AlignTop);
        credit->setAlignment(Qt::AlignTrailing | Qt::AlignTop);
        grid->addWidget(debit, 0, 1);
        grid->addWidget(credit, 0, 2);
        rows->addWidget(row);
    }
    return frame;
}

QWidget* totalCard(const VoucherModel& v, QWidget* parent)
{
    QVBoxLayout* rows = nullptr;
    QFrame* frame = card(parent, "voucherDetailTotalCard", &rows);
    auto* line = new QHBoxLayout;
    line->addWidget(label(translate(QStringLiteral("Grand Total Amount")), frame, nullptr, 15, 600), 1);
    QLabel* amount = label(voucherAmountText(v.totalAmount), frame, "voucherDetailTotal", 22, 800, voucherTypeStyle(v.voucherType).colour);
    amount->setWordWrap(false);
    line->addWidget(amount, 0, Qt::AlignVCenter);
    rows->addLayout(line);

    auto* words = new QFrame(frame);
    words->setObjectName(QStringLiteral("voucherDetailWords"));
    words->setAttribute(Qt::WA_StyledBackground);
    words->setStyleSheet(QStringLiteral("QFrame#voucherDetailWords { background: %1; border-radius: 8px; }").arg(KitTheme::colors().fieldFill.name()));
    auto* inner = new QVBoxLayout(words);
    inner->setContentsMargins(12, 10, 12, 10);
    inner->setSpacing(6);
    inner->addWidget(label(NumberToWords::toEnglish(v.totalAmount), words, "voucherDetailWordsEnglish", 13, 600));
    QLabel* urdu = label(NumberToWords::toUrdu(v.totalAmount), words, "voucherDetailWordsUrdu", 16, 400);
    // Urdu words are set apart in Nastaliq, right to left whatever the page's direction.
    QFont nastaliq = urdu->font();
    nastaliq.setFamilies({urduNastaliqFamily()});
    urdu->setFont(nastaliq);
    urdu->setLayoutDirection(Qt::RightToLeft);
    urdu->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    inner->addWidget(urdu);
    rows->addWidget(words);
    return frame;
}

QWidget* auditCard(const VoucherModel& v, QWidget* parent)
{
    if (v.auditLogs.isEmpty())
        return nullptr;
    QVBoxLayout* rows = nullptr;
    QFrame* frame = card(parent, "voucherDetailAuditCard", &rows);
    rows->addWidget(titleRow(IconKind::history, translate(QStringLiteral("Audit History")), frame, "voucherDetailAuditTitle"));
    for (const VoucherAuditModel& audit : v.auditLogs) {
        auto* row = new QWidget(frame);
        row->setObjectName(QStringLiteral("voucherDetailAuditRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        const QString who = given(audit.userName) ? *audit.userName : translate(QStringLiteral("User"));
        const QString text = QStringLiteral("• ") + audit.action.toUpper() + QStringLiteral(" by ") + who + QStringLiteral(": ")
                             + audit.details.value_or(QString());
        line->addWidget(label(text, row, "voucherDetailAuditText", 12, 400), 1);
        QLabel* time = label(auditTime(audit.timestamp), row, nullptr, 12, 400, muted());
        time->setWordWrap(false);
        line->addWidget(time, 0, Qt::AlignTop);
        rows->addWidget(row);
    }
    return frame;
}

} // namespace tv::voucher_detail
