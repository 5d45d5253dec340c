/*
 * Builds the shared pieces of the installment sheets and formats what they show. The text helpers
 * turn amounts, names and dates into display strings, and the widget helpers create styled widgets
 * under the caller's parent, which owns them. A SavingRow ties a switch, a failure label and a
 * button together: add() builds them, start() clears the old reason and makes the button busy, and
 * finish() frees it and shows a reason on refusal. The calls behind that cycle come from a Store,
 * whose live() version asks the installments provider.
 */
#include "installment_sheet_parts.h"

#include "core/utils/amount_text.h"
#include "core/utils/glyph_support.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/toggle_switch.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv::installment_sheet {

namespace {

// The colour constants carry no alpha byte, which QColor's QRgb constructor ignores: 0x1E1B2E
// becomes the opaque "#1e1b2e" that a style sheet can read.
QString colourName(QRgb colour)
{
    return QColor(colour).name();
}

} // namespace

QString isolated(const QString& run)
{
    // Marks on both sides hold a trailing full stop ("Rs.") on the run's side as well.
    static const QChar mark(0x200E);
    // An empty run stays empty, so invisible marks never turn "nothing" into a text that isEmpty()
    // denies. In a left-to-right locale the run comes back unchanged.
    return shownLocale().isRightToLeft() && !run.isEmpty() ? mark + run + mark : run;
}

Qt::Alignment leadingEdge()
{
    // AlignAbsolute stops Qt from mirroring left and right a second time for right-to-left text,
    // so the side picked here is final. It is picked at the moment of the call; a label already
    // aligned does not follow a later change of direction.
    return Qt::AlignAbsolute | Qt::AlignVCenter | (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
}

Qt::Alignment trailingEdge()
{
    return Qt::AlignAbsolute | Qt::AlignVCenter | (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight);
}

QString moneyText(const QString& symbol, Money amount)
{
    return isolated(amountGroupedPaisasText(symbol, amount));
}

QString fieldText(Money amount)
{
    // The sign is taken off first because integer division would lose it: -50 paisas divided by
    // 100 is 0, yet the text must be "-0.50". Likewise 500000 gives "5000", 233334 gives
    // "2333.34", and 5 gives "0.05" through the zero-padded remainder.
    const qint64 paisas = amount.paisas();
    const qint64 magnitude = paisas < 0 ? -paisas : paisas;
    const QString sign = paisas < 0 ? QStringLiteral("-") : QString();
    if (magnitude % 100 == 0)
        return sign + QString::number(magnitude / 100);
    return sign + QString::number(magnitude / 100) + u'.' + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString planName(const std::optional<QString>& name)
{
    // A name of blanks counts as none; any other name is returned as stored, with its outer
    // blanks.
    return name && !name->trimmed().isEmpty() ? *name : translate(QStringLiteral("Plan"));
}

QString dateText(const QDate& day)
{
    // The Urdu month name keeps the date in the line's own order.
    return shownDate(shownLocale(), day, QStringLiteral("dd MMM yyyy"));
}

LabeledField* inputField(IconKind icon, const QString& label, const char* name, QWidget* parent)
{
    auto* field = new LabeledField({.label = label, .hint = label, .icon = icon, .iconColor = QColor(kDim)}, parent);
    field->setObjectName(QLatin1String(name));
    return field;
}

QPushButton* methodChip(const QString& label, const char* name, QWidget* parent)
{
    // The labels' leading pictures go where a font here cannot draw them all, rather than show
    // boxes among them.
    static const bool picturesDrawn = [] {
        // Collects the part of each method's label before its first blank, so "💵 Cash" adds "💵".
        // One answer covers all the methods, so the chips keep their pictures together or drop
        // them together, and being static it is worked out on the first call only.
        QString all;
        for (const PaymentMethod& m : kPaymentMethods)
            all += QString::fromUtf8(m.label).section(u' ', 0, 0);
        return fontsDraw(all);
    }();
    const qsizetype blank = label.indexOf(u' ');
    // Without pictures "💵 Cash" becomes "Cash". The cut goes by the first blank alone, so a label
    // passed here has to begin with its picture, or it would lose its first word instead.
    const QString shown = blank > 0 && !picturesDrawn ? label.mid(blank + 1) : label;
    auto* chip = new QPushButton(shown, parent);
    chip->setObjectName(QLatin1String(name));
    chip->setCheckable(true);
    // Checking one chip does not make Qt uncheck its siblings.
    chip->setAutoExclusive(false);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setMinimumHeight(34);
    chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 17px;"
                                       " padding: 6px 14px; font-size: 12px; }"
                                       "QPushButton:checked { background: %4; color: white; border-color: %4; font-weight: bold; }")
                            .arg(colourName(kField), colourName(kDim), colourName(kDivider), colourName(kGreen)));
    return chip;
}

QPushButton* presetChip(const QString& label, const char* name, QWidget* parent)
{
    auto* chip = new QPushButton(label, parent);
    chip->setObjectName(QLatin1String(name));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setMinimumHeight(32);
    chip->setStyleSheet(QStringLiteral("QPushButton { background: rgba(99, 102, 241, 38); color: %1; border: 1px solid rgba(99, 102, 241, 90);"
                                       " border-radius: 16px; padding: 5px 12px; font-size: 12px; font-weight: bold; }"
                                       "QPushButton:hover { background: rgba(99, 102, 241, 70); }")
                            .arg(QColor(0xA5B4FC).name()));
    return chip;
}

QLabel* sheetLabel(const QString& text, QRgb colour, int pixelSize, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(leadingEdge());
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3; background: transparent;")
                             .arg(colourName(colour), QString::number(pixelSize), bold ? QStringLiteral("bold") : QStringLiteral("normal")));
    return label;
}

QToolButton* headerButton(IconKind icon, QRgb colour, const QString& tip, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(makeIcon(icon, QColor(colour)));
    b->setIconSize(QSize(22, 22));
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* failureLabel(const char* name, QWidget* parent)
{
    QLabel* label = sheetLabel(QString(), 0xFCA5A5, 13, true, parent);
    label->setObjectName(QLatin1String(name));
    // Appended after the style from sheetLabel(), so this background overrides the transparent one
    // set there, while colour, size and weight stay.
    label->setStyleSheet(label->styleSheet()
                         + QStringLiteral("background: rgba(239, 68, 68, 36); border: 1px solid rgba(239, 68, 68, 110); border-radius: 10px; padding: 8px;"));
    label->hide();
    return label;
}

void showFailure(QLabel* label, const QString& reason)
{
    label->setText(reason);
    // One call both sets and clears: an empty reason hides the label, so its red box never stands
    // there without text.
    label->setVisible(!reason.isEmpty());
}

Store Store::live()
{
    // Each function asks for the provider when it runs, not when the Store is made, so a Store
    // kept by a long-open sheet holds no reference to an earlier one.
    return {
        .createInstallment = [](InstallmentDraft draft) { return installmentsProvider().createInstallment(std::move(draft)); },
        .recordPayment = [](InstallmentPaymentDraft payment) { return installmentsProvider().recordPayment(std::move(payment)); },
        .lastError = [] { return installmentsProvider().lastError(); },
    };
}

SavingRow SavingRow::add(QVBoxLayout* column, const QString& toggleText, const QString& buttonText, Names names, QWidget* parent)
{
    // The row only holds pointers; the widgets belong to `parent`. Copies of the row therefore act
    // on the same three widgets and must not be used after these are deleted.
    SavingRow row;
    auto* toggleLine = new QHBoxLayout;
    QLabel* caption = sheetLabel(toggleText, 0xFFFFFF, 13, false, parent);
    toggleLine->addWidget(caption, 1);
    row.toggle = new ToggleSwitch(parent);
    row.toggle->setObjectName(QLatin1String(names.toggle));
    row.toggle->setChecked(true);
    // The switch has no text of its own, so it takes its caption as the name a screen reader
    // announces.
    row.toggle->setAccessibleName(caption->text());
    toggleLine->addWidget(row.toggle);
    column->addLayout(toggleLine);

    row.failure = failureLabel(names.failure, parent);
    column->addWidget(row.failure);
    row.button = new KitButton(buttonText, ButtonKind::filled, parent);
    row.button->setObjectName(QLatin1String(names.button));
    row.button->setCaptionAsWritten(true);
    row.button->setMinimumHeight(46);
    row.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(row.button);
    return row;
}

bool SavingRow::isBusy() const
{
    return button->isBusy();
}

void SavingRow::start()
{
    showFailure(failure, QString());
    button->setBusy(true);
}

void SavingRow::finish(bool taken, const Store& store, const QString& fallback)
{
    // The button is freed on both outcomes, before the early return, or a refused form could not
    // be sent again.
    button->setBusy(false);
    if (taken)
        return;
    // A Store may come without a lastError function; calling an empty std::function would throw,
    // so that case counts as no reason. The store's reason is translated here, while `fallback` is
    // shown as given and must arrive translated.
    const std::optional<QString> reason = store.lastError ? store.lastError() : std::nullopt;
    showFailure(failure, reason ? translate(*reason) : fallback);
}

} // namespace tv::installment_sheet
