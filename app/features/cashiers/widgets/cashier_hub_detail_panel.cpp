/*
 * Shows one cashier in detail: title and subtitle, action buttons, figure chips and the list of
 * products and bills. The constructor builds the widgets once; each show then rewrites their texts
 * and passes the summary on to the list. show also keeps the name, the roster entry and the
 * counter flag, which the button handlers read at click time, so a signal speaks of the cashier
 * shown last. The panel does not change the roster or the counter itself: it asks through signals.
 */
#include "cashier_hub_detail_panel.h"

#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/cashiers/services/cashier_hub_names.h"
#include "features/cashiers/widgets/cashier_hub_amounts.h"
#include "features/cashiers/widgets/cashier_hub_card.h"
#include "features/cashiers/widgets/cashier_hub_detail_list.h"
#include "features/cashiers/widgets/cashier_hub_figure_chip.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The label is the chip's key in m_figures and part of its object name, so it stays untranslated;
// show puts the translated caption on the chip.
struct FigureChip {
    const char* label;
    QColor colour;
};
// In the order the panel shows them; "Returns" carries its count in its caption.
const FigureChip kChips[] = {
    {"Net Sales", QColor(0x2E, 0x7D, 0x32)},      {"Store Share", QColor(0x5F, 0x5A, 0xF6)}, {"Bills", QColor(0x15, 0x65, 0xC0)},
    {"Products Sold", QColor(0x00, 0x83, 0x8F)},  {"Cash", QColor(0x2E, 0x7D, 0x32)},        {"Bank / Digital", QColor(0x15, 0x65, 0xC0)},
    {"Credit", QColor(0xEF, 0x6C, 0x00)},         {"Returns", QColor(0xC6, 0x28, 0x28)},
};

} // namespace

CashierHubDetailPanel::CashierHubDetailPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName("cashierHubDetailPanel");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 8);
    column->setSpacing(8);

    m_title = textLabel(QString(), "bodyLarge", this);
    m_title->setObjectName("cashierHubDetailTitle");
    // Plain text, so that a name with angle brackets is shown as typed and not read as markup.
    m_title->setTextFormat(Qt::PlainText);
    column->addWidget(m_title);
    m_subtitle = textLabel(QString(), "bodyMedium", this);
    m_subtitle->setObjectName("cashierHubDetailSubtitle");
    m_subtitle->setTextFormat(Qt::PlainText);
    column->addWidget(m_subtitle);

    auto* buttons = new QWidget(this);
    auto* buttonFlow = new FlowLayout(buttons, 8, 6);
    buttonFlow->setContentsMargins(0, 0, 0, 0);
    m_counter = new KitButton(QString(), ButtonKind::outlined, IconKind::pointOfSale, buttons);
    m_counter->setObjectName("cashierHubDetailCounter");
    m_newPin = new KitButton(translate(QStringLiteral("Generate New PIN")), ButtonKind::outlined, IconKind::lockReset, buttons);
    m_newPin->setObjectName("cashierHubDetailNewPin");
    m_pdf = new KitButton(translate(QStringLiteral("Cashier PDF Record")), ButtonKind::outlined, IconKind::pdf, buttons);
    m_pdf->setObjectName("cashierHubDetailPdf");
    for (KitButton* b : {m_counter, m_newPin, m_pdf})
        buttonFlow->addWidget(b);
    column->addWidget(buttons);

    m_chips = new QWidget(this);
    m_chips->setObjectName("cashierHubDetailChips");
    auto* chipFlow = new FlowLayout(m_chips, 6, 6);
    chipFlow->setContentsMargins(0, 0, 0, 0);
    for (const FigureChip& chip : kChips) {
        auto* label = new CashierHubFigureChip(QStringLiteral("cashierHubFigure_%1").arg(QLatin1String(chip.label)),
                                               chip.colour, m_chips);
        chipFlow->addWidget(label);
        m_figures.insert(QString::fromLatin1(chip.label), label);
    }
    column->addWidget(m_chips);

    m_list = new CashierHubDetailList(this);
    // The one item with a stretch, so the list takes the height the others leave over.
    column->addWidget(m_list, 1);

    // Which way the toggle goes is decided by the flag of the last show, not by the button's own
    // state: active sends none, otherwise the entry's id goes out.
    connect(m_counter, &QPushButton::clicked, this, [this] {
        if (!m_entry)
            return;
        emit counterRequested(m_counterActive ? std::nullopt : std::optional<QString>(m_entry->id));
    });
    connect(m_newPin, &QPushButton::clicked, this, [this] {
        if (m_entry)
            emit newPinRequested(*m_entry);
    });
    connect(m_pdf, &QPushButton::clicked, this, [this] { emit pdfRequested(m_name); });
    connect(m_list, &CashierHubDetailList::billChosen, this, &CashierHubDetailPanel::billChosen);
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
}

void CashierHubDetailPanel::show(const CashierHubDetailView& view)
{
    m_name = view.name;
    m_entry = view.entry;
    m_counterActive = view.counterActive;
    // Read only during this call: the list makes its own copy and the panel keeps no pointer, so
    // the summaries may be rebuilt afterwards.
    const CashierSalesSummary* s = view.summary;

    m_title->setText(translate(QStringLiteral("%1 \u2014 Detailed Progress (%2)")).arg(view.name, view.rangeTitle));
    if (!view.entry) {
        m_subtitle->setText(translate(QStringLiteral("Cashier Audit Summary")));
    } else {
        QString line = view.entry->counterName + QStringLiteral(" \u2022 ") + view.entry->slotDisplay() + QStringLiteral(" \u2022 ")
                       + cashierPinSetText(*view.entry);
        if (!view.entry->isActive)
            line += QStringLiteral(" \u2022 ") + translate(QStringLiteral("ACCESS STOPPED"));
        m_subtitle->setText(line);
    }
    // The counter test and the PIN change the roster: the owner's own device only.
    m_counter->setVisible(view.entry && view.ownerDevice);
    m_counter->setText(view.counterActive ? translate(QStringLiteral("Active on Counter")) : translate(QStringLiteral("Test on Counter")));
    m_newPin->setVisible(view.entry && view.ownerDevice);
    // Without a summary the button stays in its place but can't be pressed.
    m_pdf->setEnabled(s != nullptr);

    // Without a summary the amounts fall back to a default Money and the counts to 0. Each chip is
    // written on each show, so no figure of the cashier shown before stays behind.
    const Money net = s ? s->netSales : Money();
    // The label must be one of those in kChips: value() gives null for an unknown key, and
    // setFigure is called on the result unchecked.
    const auto put = [this](const char* label, const QString& caption, const QString& value) {
        m_figures.value(QString::fromLatin1(label))->setFigure(caption, value);
    };
    put("Net Sales", translate(QStringLiteral("Net Sales")), cashierHubAmountText(net));
    put("Store Share", translate(QStringLiteral("Store Share")), cashierStoreShareText(net, view.storeNet));
    put("Bills", translate(QStringLiteral("Bills")), QString::number(s ? s->billCount : 0));
    put("Products Sold", translate(QStringLiteral("Products Sold")), QString::number(s ? s->products.size() : 0));
    put("Cash", translate(QStringLiteral("Cash")), cashierHubAmountText(s ? s->cashSales : Money()));
    put("Bank / Digital", translate(QStringLiteral("Bank / Digital")), cashierHubAmountText(s ? s->bankSales : Money()));
    put("Credit", translate(QStringLiteral("Credit")), cashierHubAmountText(s ? s->creditSales : Money()));
    // The count goes into the caption while the key stays "Returns": two returns read "Returns
    // (2)" in English, and figure("Returns") still finds the chip.
    put("Returns", translate(QStringLiteral("Returns (%1)")).arg(s ? s->returnCount : 0), cashierHubTakenOffText(s ? s->returnsTotal : Money()));

    m_list->show(view.name, s, view.rangeTitle);
}

// Takes the untranslated label, whatever language the caption is in; an unknown label gives an
// empty string.
QString CashierHubDetailPanel::figure(const QString& label) const
{
    const CashierHubFigureChip* chip = m_figures.value(label);
    return chip ? chip->value() : QString();
}

// The rule selects by object name, so the border and background stay off the child widgets; it
// must match the name set in the constructor. Bold is set on a copy of the title's current font,
// which keeps its family and size.
void CashierHubDetailPanel::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    setStyleSheet(QStringLiteral("#cashierHubDetailPanel { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(c.card.name(), c.fieldBorder.name()));
    QFont title = m_title->font();
    title.setBold(true);
    m_title->setFont(title);
}

} // namespace tv

#include "moc_cashier_hub_detail_panel.cpp"
