/*
 * Shows the list of receipt printers in a modal dialog and hands the tapped one back to a waiting
 * coroutine. The constructor builds a row per printer through buildRow; a row's click stores its
 * printer in m_chosen and accepts the dialog, while Cancel rejects it and leaves m_chosen empty.
 * showReceiptPrinterDialog opens the dialog, waits for its finished signal, reads the choice and
 * schedules the dialog's deletion.
 */
#include "bill_preview_printer_dialog.h"

#include "features/printer/services/thermal_printer_name.h"

#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scaled_font.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {

namespace {

constexpr int kPvPrinterListWidth = 380;

// The 22 px picture sits in a 24 px box. The label lets mouse events through, so a tap on the icon
// reaches the row's button beneath it.
QLabel* pvPrinterIcon(IconKind kind, const QColor& colour, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(makeIcon(kind, colour, 22).pixmap(22, 22));
    icon->setFixedSize(24, 24);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    return icon;
}

} // namespace

// A default thermal printer reads "System Default · Thermal Printer". With neither trait the text
// is empty, and buildRow then adds no second line.
QString receiptPrinterSubtitle(const ReceiptPrinter& printer)
{
    QStringList parts;
    if (printer.isDefault)
        parts << translate(QStringLiteral("System Default"));
    if (isThermalPrinterName(printer.name))
        parts << translate(QStringLiteral("Thermal Printer"));
    return parts.join(QStringLiteral(" · "));
}

BillPreviewPrinterDialog::BillPreviewPrinterDialog(const QList<ReceiptPrinter>& printers,
                                                   const std::optional<ReceiptPrinter>& current, QWidget* parent)
    : AppDialog(translate(QStringLiteral("Select Receipt Printer")), parent)
{
    setObjectName("receiptPrinterDialog");
    setTitleIcon(IconKind::printer);
    // The card is 48 px wider than the list it frames: 380 + 48 = 428.
    setFixedCardWidth(kPvPrinterListWidth + 48);
    setScrollable(true);
    auto* list = new QWidget(this);
    list->setObjectName("receiptPrinterList");
    list->setFixedWidth(kPvPrinterListWidth);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < printers.size(); ++i) {
        // Dividers go between rows, so three printers get two and a single one gets none.
        if (i > 0) {
            auto* divider = new QFrame(list);
            divider->setFrameShape(QFrame::HLine);
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(KitTheme::rgba(KitTheme::colors().bodyMedium, 0.2)));
            rows->addWidget(divider);
        }
        // The current printer is matched by its url and not by its name. If it isn't in the list,
        // or there is none, no row is ticked.
        rows->addWidget(buildRow(printers[i], current && current->url == printers[i].url));
    }
    contentLayout()->addWidget(list);
    KitButton* cancel = addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName("receiptPrinterCancel");
    connect(cancel, &QPushButton::clicked, this, &AppDialog::reject);
}

// Builds a row as a flat button with its own layout of icon, texts and tick on top. The labels
// inside must stay transparent to the mouse, or they would take the hover and the taps from the
// button.
QWidget* BillPreviewPrinterDialog::buildRow(const ReceiptPrinter& printer, bool current)
{
    const ThemeColors& c = KitTheme::colors();
    auto* row = new QPushButton(this);
    row->setObjectName("receiptPrinterRow");
    row->setProperty("printerUrl", printer.url);
    row->setProperty("current", current);
    row->setCursor(Qt::PointingHandCursor);
    row->setFlat(true);
    // A push button's size hint looks at its own text and icon, not at a layout placed inside it,
    // so this height is what gives the two text lines their room: 52 less margins of 6 and 6
    // leaves 40.
    row->setMinimumHeight(52);
    row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; padding: 0; background: transparent; }"
                                      "QPushButton:hover, QPushButton:focus { background: %1; }")
                           .arg(KitTheme::rgba(c.primary, 0.08)));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(8, 6, 8, 6);
    line->setSpacing(10);
    const bool thermal = isThermalPrinterName(printer.name);
    line->addWidget(pvPrinterIcon(thermal ? IconKind::receipt : IconKind::printer, current ? c.primary : c.bodyMedium, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* name = new QLabel(printer.name, row);
    name->setObjectName("receiptPrinterName");
    // A printer name comes from outside the app, so it is shown literally and not read as rich
    // text if it holds angle brackets.
    name->setTextFormat(Qt::PlainText);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = name->font();
    f.setBold(current);
    name->setFont(f);
    texts->addWidget(name);
    const QString subtitle = receiptPrinterSubtitle(printer);
    if (!subtitle.isEmpty()) {
        auto* sub = new QLabel(subtitle, row);
        sub->setObjectName("receiptPrinterSubtitle");
        sub->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont s = sub->font();
        s = scaledFont(s, 0.85);
        sub->setFont(s);
        texts->addWidget(sub);
    }
    line->addLayout(texts, 1);
    if (current) {
        QLabel* check = pvPrinterIcon(IconKind::check, c.primary, row);
        check->setObjectName("receiptPrinterCheck");
        line->addWidget(check);
    }
    // The printer is captured by value, since the reference passed in needn't outlive the
    // constructor. It is stored before accept(), because accept() emits finished and the waiting
    // coroutine may read chosen() right then.
    connect(row, &QPushButton::clicked, this, [this, printer] {
        m_chosen = printer;
        accept();
    });
    return row;
}

// The list and the current printer are taken by value, so they live in the coroutine's own frame.
// The context is used before the first wait and not after it.
QCoro::Task<std::optional<ReceiptPrinter>> showReceiptPrinterDialog(QWidget* context, QList<ReceiptPrinter> printers,
                                                                    std::optional<ReceiptPrinter> current)
{
    QWidget* window = context ? context->window() : nullptr;
    QPointer<BillPreviewPrinterDialog> dialog = new BillPreviewPrinterDialog(printers, current, window);
    // The wait is set up before the dialog opens, so its finished signal can't slip by unseen.
    auto closed = qCoro(dialog.data(), &QDialog::finished);
    dialog->open();
    co_await closed;
    std::optional<ReceiptPrinter> chosen;
    // The dialog may have been destroyed along with its parent window; the QPointer is then null
    // and the answer is none.
    if (dialog) {
        chosen = dialog->chosen();
        // Deferred, because this code may be running inside the dialog's own finished signal,
        // where deleting it at once would pull it from under its caller.
        dialog->deleteLater();
    }
    co_return chosen;
}

} // namespace tv

#include "moc_bill_preview_printer_dialog.cpp"
