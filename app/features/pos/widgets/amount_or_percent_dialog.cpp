/*
 * Asks for one number that is either money or a percentage and hands it back with its mode.
 * Typing, the two mode chips and the quick circles all lead to refresh, which derives the badge,
 * the hint and the highlights from the field's text and m_isAmount. finish checks the number,
 * stores the answer and only then accepts. ask wraps this for callers: it opens the dialog, waits,
 * and returns the answer or none.
 */
#include "amount_or_percent_dialog.h"

#include "features/pos/models/bill_adjustments.h"
#include "features/pos/services/cart_line_edit.h"
#include "features/pos/widgets/counter_amounts.h"

#include "core/theme/app_theme.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <cmath>
#include <memory>

namespace tv {

namespace {

constexpr int kAmountDialogWidth = 400;
constexpr int kAmountDialogQuickCircle = 52;
// The quick percentages' accents, by position.
constexpr QRgb kAmountDialogQuickAccents[] = {0x10B981, 0x5F5AF6, 0x0EA5E9, 0x8B5CF6, 0xF59E0B};

// The idle fill is the accent at alpha 36 of 255: 0x10B981 becomes #2410b981, alpha first, a form
// style sheets accept. The highlighted fill is the solid accent with white text. Half the circle's
// size as radius, 26 of 52, makes the square button round.
QString amountDialogQuickStyle(QColor accent, bool highlighted)
{
    QColor soft = accent;
    soft.setAlpha(36);
    const QString fill = highlighted ? accent.name() : soft.name(QColor::HexArgb);
    const QString ink = highlighted ? QStringLiteral("#FFFFFF") : accent.name();
    return QStringLiteral("QPushButton { border: 2px solid %1; border-radius: %2px; background: %3; color: %4; font-weight: 600; padding: 0px; }")
        .arg(accent.name())
        .arg(kAmountDialogQuickCircle / 2)
        .arg(fill, ink);
}

} // namespace

// The mode is read from m_request, not from request, which has been moved from by then. This
// depends on m_request being declared before m_isAmount, since members are initialised in
// declaration order.
AmountOrPercentDialog::AmountOrPercentDialog(AmountOrPercentRequest request, QWidget* parent)
    : AppDialog(QString(), parent), m_request(std::move(request)), m_isAmount(m_request.isAmount)
{
    setObjectName("amountOrPercentDialog");
    setFixedCardWidth(kAmountDialogWidth);
    QVBoxLayout* content = contentLayout();
    content->setSpacing(12);

    auto* header = new QHBoxLayout;
    auto* close = new QToolButton(panel());
    close->setObjectName("amountDialogClose");
    close->setAutoRaise(true);
    close->setToolTip(translate(QStringLiteral("Close")));
    close->setAccessibleName(close->toolTip());
    close->setFocusPolicy(Qt::TabFocus);
    close->setIcon(makeIcon(IconKind::close, KitTheme::colors().bodyLarge, 22));
    close->setIconSize(QSize(22, 22));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    auto* title = textLabel(m_request.title, "title", panel(), Qt::AlignCenter);
    title->setObjectName("amountDialogTitle");
    header->addWidget(close);
    header->addWidget(title, 1);
    // Balances the close button, so the title sits in the middle.
    header->addSpacing(close->sizeHint().width());
    content->addLayout(header);

    auto* input = new QHBoxLayout;
    input->setSpacing(10);
    m_badge = textLabel(QString(), "title", panel(), Qt::AlignCenter);
    m_badge->setObjectName("amountDialogBadge");
    m_badge->setMinimumWidth(48);
    m_field = new QLineEdit(panel());
    m_field->setObjectName("amountDialogField");
    m_field->setPlaceholderText(QStringLiteral("0"));
    m_field->setAccessibleName(m_request.title);
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Numbers read left to right in every language, and end at the field's right edge.
    m_field->setLayoutDirection(Qt::LeftToRight);
    // Without AlignAbsolute, Qt would swap right for left in a right-to-left layout.
    m_field->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    QFont big = m_field->font();
    big.setPixelSize(22);
    big.setWeight(QFont::DemiBold);
    m_field->setFont(big);
    m_field->setMinimumHeight(48);
    // A current value of 0 leaves the field empty, so the placeholder shows and typing needs no
    // deleting first. textChanged is not connected yet, so this does not run refresh before the
    // other widgets exist.
    if (m_request.currentValue > 0)
        m_field->setText(cart_line_edit::quantityText(m_request.currentValue));
    input->addWidget(m_badge);
    input->addWidget(m_field, 1);
    content->addLayout(input);

    m_hint = textLabel(QString(), "bodyMedium", panel());
    m_hint->setObjectName("amountDialogHint");
    m_hint->setLayoutDirection(Qt::LeftToRight);
    m_hint->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    content->addWidget(m_hint);
    m_refusal = textLabel(QString(), "fieldError", panel());
    m_refusal->setObjectName("amountDialogRefusal");
    m_refusal->hide();
    content->addWidget(m_refusal);

    auto* modes = new QHBoxLayout;
    modes->setSpacing(8);
    // The order matters: refresh marks chip 0 for an amount and chip 1 for a percentage.
    const struct {
        const char* name;
        QString label;
        bool isAmount;
    } segments[] = {{"amountDialogAmountMode", translate(QStringLiteral("Amount")), true},
                    {"amountDialogPercentMode", QStringLiteral("%"), false}};
    for (const auto& segment : segments) {
        KitButton* chip = chipButton(segment.label, panel());
        chip->setObjectName(segment.name);
        // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
        // take Enter away from "DONE".
        chip->setAutoDefault(false);
        connect(chip, &QPushButton::clicked, this, [this, isAmount = segment.isAmount] { setAmountMode(isAmount); });
        modes->addWidget(chip, 1);
        m_modes.append(chip);
    }
    content->addLayout(modes);

    if (!m_request.quickPercentages.isEmpty()) {
        // Created without a parent; setWidget below hands it to the scroll area, which then owns
        // it.
        auto* strip = new QWidget;
        strip->setObjectName("amountDialogQuickRow");
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(10);
        // Circles are appended in the order of quickPercentages, so refresh can use one index for
        // both lists.
        for (qsizetype i = 0; i < m_request.quickPercentages.size(); ++i) {
            const double value = m_request.quickPercentages[i];
            auto* circle = new QPushButton(QString::number(qint64(value)) + u'%', strip);
            circle->setObjectName(QStringLiteral("amountDialogQuick%1").arg(i));
            circle->setFixedSize(kAmountDialogQuickCircle, kAmountDialogQuickCircle);
            circle->setCheckable(true);
            circle->setAutoDefault(false);
            circle->setCursor(Qt::PointingHandCursor);
            connect(circle, &QPushButton::clicked, this, [this, value] { selectQuickPercentage(value); });
            row->addWidget(circle);
            m_quick.append(circle);
        }
        row->addStretch(1);
        auto* scroll = new QScrollArea(panel());
        scroll->setObjectName("amountDialogQuickScroll");
        scroll->setWidget(strip);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setFixedHeight(kAmountDialogQuickCircle + 8);
        scroll->viewport()->setAutoFillBackground(false);
        // setWidget switches the strip's background filling on, so switching it off has to come
        // after that call.
        strip->setAutoFillBackground(false);
        content->addWidget(scroll);
    }

    auto* done = new KitButton(translate(QStringLiteral("DONE")), ButtonKind::filled, panel());
    done->setObjectName("amountDialogDone");
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &AmountOrPercentDialog::finish);
    content->addWidget(done);

    connect(m_field, &QLineEdit::textChanged, this, [this] {
        m_refusal->hide();
        refresh();
    });
    // Gives the badge, hint, chips and circles their first state, as the text set earlier
    // triggered nothing.
    refresh();
    m_field->setFocus();
}

double AmountOrPercentDialog::typedValue() const
{
    bool ok = false;
    const double value = m_field->text().trimmed().toDouble(&ok);
    return ok ? value : 0;
}

void AmountOrPercentDialog::setAmountMode(bool isAmount)
{
    // The number stays as typed: 50 as an amount becomes 50 %.
    m_isAmount = isAmount;
    m_refusal->hide();
    refresh();
}

void AmountOrPercentDialog::selectQuickPercentage(double percentage)
{
    // The mode changes first because setText can run refresh at once through textChanged, and
    // refresh reads the mode.
    m_isAmount = false;
    m_field->setText(cart_line_edit::quantityText(percentage));
    m_field->setFocus();
    // Needed although textChanged also refreshes: when the field already holds this text, setText
    // emits nothing. The change of mode would then stay invisible, and a circle clicked while
    // highlighted would keep the unchecked state its own click gave it.
    refresh();
}

void AmountOrPercentDialog::finish()
{
    const double value = typedValue();
    if (const std::optional<QString> reason = BillAdjustments::refusal(value, m_isAmount)) {
        m_refusal->setText(translate(*reason));
        m_refusal->show();
        m_field->setFocus();
        // With the refused text selected, the next key replaces it, and that change hides the
        // reason again.
        m_field->selectAll();
        return;
    }
    // Set before accept, because the accepted handler in ask reads it right away.
    m_answer = AmountOrPercent{value, m_isAmount};
    accept();
}

void AmountOrPercentDialog::refresh()
{
    const QString& symbol = m_request.currencySymbol;
    m_badge->setText(m_isAmount ? symbol : QStringLiteral("%"));
    markChosenChip(m_modes, m_isAmount ? 0 : 1);

    const double value = typedValue();
    const Money base = m_request.base;
    QString hint;
    if (base.isPositive() && value > 0 && std::isfinite(value)) {
        if (m_isAmount) {
            const QString share = QString::number(value / base.toDouble() * 100, 'f', 1);
            hint = translate(QStringLiteral("≈ %1% of %2")).arg(share, symbol + u' ' + counter_amounts::exactAmount(base));
        } else {
            hint = QStringLiteral("≈ ") + symbol + u' ' + CurrencyNotifier::amountText(base.percent(value));
        }
    }
    m_hint->setText(hint);
    m_hint->setVisible(!hint.isEmpty());

    for (qsizetype i = 0; i < m_quick.size(); ++i) {
        // Compares the number, not the click, so typing 10 in percent mode lights a circle for 10
        // too. In amount mode none is lit.
        const bool highlighted = !m_isAmount && value == m_request.quickPercentages[i];
        m_quick[i]->setChecked(highlighted);
        // The accents repeat when there are more circles than colours: the sixth, index 5, takes
        // the first accent again.
        m_quick[i]->setStyleSheet(amountDialogQuickStyle(QColor::fromRgb(kAmountDialogQuickAccents[i % std::size(kAmountDialogQuickAccents)]), highlighted));
    }
}

// The answer is copied out while the dialog is accepting, so nothing is read from the dialog after
// the wait, when it may be gone. The shared pointer keeps that storage alive for both the handler
// and the coroutine. Closing without acceptance leaves it empty.
QCoro::Task<std::optional<AmountOrPercent>> AmountOrPercentDialog::ask(QWidget* parent, AmountOrPercentRequest request)
{
    QPointer<AppDialog> dialog = new AmountOrPercentDialog(std::move(request), parent);
    auto answer = std::make_shared<std::optional<AmountOrPercent>>();
    auto* typed = static_cast<AmountOrPercentDialog*>(dialog.data());
    connect(typed, &QDialog::accepted, typed, [answer, typed] { *answer = typed->answer(); });
    co_await openAndAwaitAccepted(dialog);
    co_return *answer;
}

// Takes a snapshot: later changes to the adjustments do not reach a dialog already opened with it.
// The base depends on the kind as well as on the items' total.
AmountOrPercentRequest adjustmentRequest(const BillAdjustments& adjustments, BillAdjustments::Kind kind, Money itemsTotal, QString title,
                                         QList<double> quickPercentages, QString currencySymbol)
{
    return AmountOrPercentRequest{.title = std::move(title),
                                  .currentValue = adjustments.valueOf(kind),
                                  .isAmount = adjustments.isAmountOf(kind),
                                  .base = adjustments.percentBase(kind, itemsTotal),
                                  .currencySymbol = std::move(currencySymbol),
                                  .quickPercentages = std::move(quickPercentages)};
}

} // namespace tv

#include "moc_amount_or_percent_dialog.cpp"
