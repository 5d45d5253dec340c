/*
 * Builds the hub's top card once, then fills it again and again from a plain value struct. The
 * constructor makes the title row, the owner's buttons and the period bar, and turns their clicks
 * into signals, so the card acts on nothing itself: whoever listens does the work and calls show()
 * with a new CashierHubHeaderView. The owner line has no text before the first show(). The colours
 * of the card come from restyle(), which the constructor runs once and also hands to
 * KitTheme::follow.
 */
#include "cashier_hub_header.h"

#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/cashiers/widgets/cashier_hub_figure_chip.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The keys and the labels are parallel arrays: the same index must mean the same period in both.
// The loops in the constructor and in show() count to a fixed 3, so a fourth period needs both
// arrays and both loops changed.
const char* const kRangeKeys[] = {"today", "7d", "all"};
const char* const kRangeLabels[] = {"Today", "7 Days", "All Time"};

} // namespace

CashierHubHeader::CashierHubHeader(QWidget* parent) : QFrame(parent)
{
    setObjectName("cashierHubHeader");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 10);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    // The button has no caption, so its tooltip is the only text that names it.
    m_back = new KitButton(QString(), ButtonKind::text, IconKind::back, this);
    m_back->setObjectName("cashierHubBack");
    m_back->setToolTip(translate(QStringLiteral("Back")));
    top->addWidget(m_back, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = textLabel(translate(QStringLiteral("Owner Cashier Control Hub")), "bodyLarge", this);
    m_title->setObjectName("cashierHubTitle");
    titles->addWidget(m_title);
    m_line = textLabel(QString(), "bodyMedium", this);
    m_line->setObjectName("cashierHubOwnerLine");
    titles->addWidget(m_line);
    top->addLayout(titles, 1);
    column->addLayout(top);

    auto* buttons = new QWidget(this);
    auto* buttonFlow = new FlowLayout(buttons, 8, 6);
    buttonFlow->setContentsMargins(0, 0, 0, 0);
    m_code = new KitButton(QString(), ButtonKind::outlined, IconKind::contentCopy, buttons);
    m_code->setObjectName("cashierHubCode");
    m_code->setCaptionAsWritten(true);
    m_ownerBilling = new KitButton(translate(QStringLiteral("Return to Owner Billing")), ButtonKind::outlined, IconKind::person, buttons);
    m_ownerBilling->setObjectName("cashierHubOwnerBilling");
    // In a button's text a single "&" marks a shortcut key and is not drawn. Doubling it after the
    // translation makes "Cashier & PIN" appear with its sign, whatever the translated text looks
    // like.
    m_allocate = new KitButton(translate(QStringLiteral("Allocate Cashier & PIN")).replace(u'&', QStringLiteral("&&")), ButtonKind::filled, IconKind::personAdd, buttons);
    m_allocate->setObjectName("cashierHubAllocate");
    for (KitButton* b : {m_code, m_ownerBilling, m_allocate})
        buttonFlow->addWidget(b);
    column->addWidget(buttons);

    auto* bar = new QWidget(this);
    bar->setObjectName("cashierHubPeriodBar");
    auto* barFlow = new FlowLayout(bar, 6, 6);
    barFlow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        KitButton* chip = chipButton(translate(QString::fromLatin1(kRangeLabels[i])), bar);
        chip->setObjectName(QStringLiteral("cashierHubRange_%1").arg(QLatin1String(kRangeKeys[i])));
        // The lambda copies the key because this variable ends with the loop pass. The signal then
        // carries the fixed key, such as "7d", and not the translated caption, so listeners do not
        // depend on the language.
        const QString key = QString::fromLatin1(kRangeKeys[i]);
        connect(chip, &QPushButton::clicked, this, [this, key] { emit rangeChosen(key); });
        m_rangeChips << chip;
        barFlow->addWidget(chip);
    }
    m_dateChip = chipButton(translate(QStringLiteral("Pick Dates")), bar);
    m_dateChip->setObjectName("cashierHubPickDates");
    m_dateChip->setLeadingIcon(IconKind::calendar);
    barFlow->addWidget(m_dateChip);
    // Both figure chips work their style out from this colour in their own constructor; restyle()
    // does not touch them, so the green and the blue stay the same across themes.
    m_storeNet = new CashierHubFigureChip(QStringLiteral("cashierHubStoreNet"), QColor(0x2E, 0x7D, 0x32), bar);
    barFlow->addWidget(m_storeNet);
    m_totalBills = new CashierHubFigureChip(QStringLiteral("cashierHubTotalBills"), QColor(0x15, 0x65, 0xC0), bar);
    barFlow->addWidget(m_totalBills);
    m_allPdf = chipButton(translate(QStringLiteral("All Cashiers PDF")), bar);
    m_allPdf->setObjectName("cashierHubAllPdf");
    m_allPdf->setLeadingIcon(IconKind::pdf);
    barFlow->addWidget(m_allPdf);
    column->addWidget(bar);

    connect(m_back, &QPushButton::clicked, this, &CashierHubHeader::backRequested);
    connect(m_code, &QPushButton::clicked, this, &CashierHubHeader::copyCodeRequested);
    connect(m_ownerBilling, &QPushButton::clicked, this, &CashierHubHeader::ownerBillingRequested);
    connect(m_allocate, &QPushButton::clicked, this, &CashierHubHeader::allocateRequested);
    connect(m_dateChip, &QPushButton::clicked, this, &CashierHubHeader::pickDatesRequested);
    connect(m_allPdf, &QPushButton::clicked, this, &CashierHubHeader::allPdfRequested);
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
}

// Declaring this overload hides QWidget::show() for calls made through CashierHubHeader: show()
// without an argument does not compile there, and setVisible(true) does that job.
void CashierHubHeader::show(const CashierHubHeaderView& view)
{
    // With an empty owner code the line reads "Owner Code: Sync Required", and the copy button
    // below is hidden because there is nothing to copy.
    const QString code = view.ownerCode.isEmpty() ? translate(QStringLiteral("Sync Required")) : view.ownerCode;
    // Each arg() fills the lowest-numbered marker still left, so code, active and stopped go to
    // %1, %2 and %3 in that order. A translation may move the markers about, but has to keep their
    // numbers.
    m_line->setText(translate(QStringLiteral("Owner Code: %1  \u2022  Active: %2  \u2022  Stopped: %3"))
                        .arg(code)
                        .arg(view.activeCount)
                        .arg(view.stoppedCount));
    m_code->setVisible(!view.ownerCode.isEmpty());
    m_code->setText(translate(QStringLiteral("Code: %1")).arg(view.ownerCode));
    // Who bills on this counter and who is on the roster are the owner's own device's to change.
    m_ownerBilling->setVisible(view.counterActive && view.ownerDevice);
    m_allocate->setVisible(view.ownerDevice);

    // A key outside the three, such as "custom", leaves chosen at -1. In that case the date chip
    // is the one drawn filled, so the bar still shows which period holds.
    int chosen = -1;
    for (int i = 0; i < 3; ++i)
        if (view.rangeKey == QLatin1String(kRangeKeys[i]))
            chosen = i;
    markChosenChip(m_rangeChips, chosen);
    const bool custom = view.rangeKey == QLatin1String("custom");
    m_dateChip->setText(view.dateChipText);
    m_dateChip->setKind(custom ? ButtonKind::filled : ButtonKind::outlined);

    const QString net = view.loading ? translate(QStringLiteral("Loading\u2026")) : view.storeNetText;
    m_storeNet->setFigure(translate(QStringLiteral("Store Net (%1)")).arg(view.rangeTitle), net);
    const QString bills = view.loading ? translate(QStringLiteral("Loading\u2026")) : QString::number(view.totalBills);
    m_totalBills->setFigure(translate(QStringLiteral("Total Bills")), bills);
    // This follows hasSummaries alone; the loading flag plays no part, so the caller decides
    // through that one field whether the PDF can be asked for during a read.
    m_allPdf->setEnabled(view.hasSummaries);
}

// show() never changes the back button, so what is set here holds until the next call.
void CashierHubHeader::setBackVisible(bool visible)
{
    m_back->setVisible(visible);
}

void CashierHubHeader::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    // The rule is bound to the object name, so the card gets the background and border while the
    // labels and buttons inside it do not. Renaming the object in the constructor would leave the
    // card unstyled.
    setStyleSheet(QStringLiteral("#cashierHubHeader { background: %1; border: 1px solid %2; border-radius: 14px; }")
                      .arg(c.card.name(), c.fieldBorder.name()));
    QFont title = m_title->font();
    title.setBold(true);
    if (title.pointSizeF() > 0)
        title.setPointSizeF(title.pointSizeF() * 1.15);
    else if (title.pixelSize() > 0)
        title.setPixelSize(title.pixelSize() * 115 / 100);
    m_title->setFont(title);
}

} // namespace tv

#include "moc_cashier_hub_header.cpp"
