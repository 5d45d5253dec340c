/*
 * Collects a new installment plan in a bottom sheet and hands it to the store as one draft. The
 * constructor builds the header and form and then fills the preview and date labels, so the
 * refresh methods can rely on their widgets being there. Amount and count edits go to the preview,
 * while frequency and date choices update m_start, m_firstDue and m_frequency, which save() later
 * reads. Saving and date picking are coroutines during which the sheet may be closed, so both
 * watch it through a QPointer and check that before touching it again.
 */
#include "new_installment_sheet.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/utils/context_alive.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/stacking_row.h"
#include "core/widgets/toggle_switch.h"
#include "features/installments/services/installment_schedule.h"
#include "l10n/translate.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

using namespace installment_sheet;

namespace {

// The range of the start date's calendar. The first due date uses only the upper bound, and may go
// past it.
const QDate kFirstPickable(2020, 1, 1);
const QDate kLastPickable(2035, 1, 1);

struct Frequency {
    const char* label;
    // A reference to the model's own string, not a copy: it is read when the entry is used, so it
    // does not matter whether that string was initialised before this table.
    const QString& key;
};
// Monthly has to stay first: the drop-down selects its first item by itself, and m_frequency
// starts as monthly, so the two agree before the user has chosen anything.
const Frequency kFrequencies[] = {
    {"Monthly", InstallmentModel::kMonthly},
    {"Weekly", InstallmentModel::kWeekly},
    {"Bi-Weekly", InstallmentModel::kBiWeekly},
    {"Daily", InstallmentModel::kDaily},
};

// Empty and unreadable texts both come back as zero. That suits the preview and the total, which
// must be positive anyway, but it cannot tell a mistyped advance from none, so save() reads that
// field itself.
Money typedAmount(const LabeledField* field)
{
    return Money::fromText(field->text().trimmed()).value_or(Money());
}

// "6" and " 6 " give 6, while "", "6.5" and "six" give nothing. Zero and negative numbers are
// returned as they are; the callers deal with them.
std::optional<int> typedCount(const LabeledField* field)
{
    bool ok = false;
    const int count = field->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(count) : std::nullopt;
}

std::optional<QString> trimmedOrNone(const LabeledField* field)
{
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QLabel* sectionTitle(const char* text, QWidget* parent)
{
    return sheetLabel(translate(QString::fromUtf8(text)), 0x818CF8, 13, true, parent);
}

// Two controls side by side, one under the other where the line is too narrow for both.
StackingRow* pair(QWidget* first, QWidget* second, QWidget* parent)
{
    auto* row = new StackingRow(parent);
    row->row()->setContentsMargins(0, 0, 0, 0);
    row->row()->setSpacing(10);
    row->row()->addWidget(first, 1);
    row->row()->addWidget(second, 1);
    return row;
}

// The style's arrow is shrunk to nothing because SheetComboBox paints its own. That caret spans 11
// to 21 pixels from the trailing edge, within the 28 kept for the drop-down part.
QString comboStyle()
{
    // The arrow's box drawn as part of the field, not as a grey block against its rounded edge.
    return QStringLiteral("QComboBox { background: %1; color: white; border: 1px solid %2; border-radius: 12px; padding: 8px 12px;"
                          " font-size: 13px; min-height: 24px; }"
                          " QComboBox::drop-down { border: none; background: transparent; width: 28px; }"
                          " QComboBox::down-arrow { width: 0px; height: 0px; }")
        .arg(QColor(kField).name(), QColor(kDivider).name());
}

// A drop-down of the sheet's fields: its caret is drawn in the fields' grey at the trailing end,
// where the style would draw a box of its own against the rounded edge.
class SheetComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints first; in the other order its background would cover the caret.
        QComboBox::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kDim));
        // The caret's centre lies 16 pixels from the trailing edge, which is the left one in a
        // right-to-left layout: x is 16 there, and 284 in a left-to-right box 300 wide.
        const qreal x = layoutDirection() == Qt::RightToLeft ? 16 : width() - 16;
        const qreal y = height() / 2.0;
        QPainterPath caret;
        caret.moveTo(x - 5, y - 2.5);
        caret.lineTo(x + 5, y - 2.5);
        caret.lineTo(x, y + 3.5);
        caret.closeSubpath();
        p.drawPath(caret);
    }
};

// A tappable tile of a caption over a date: as tall as its two lines in the language shown.
class DateTile : public QPushButton {
public:
    using QPushButton::QPushButton;
    // A push button measures its own text and icon, and this one has neither, so the size comes
    // from the layout holding the two labels. The hint is at least 120 wide and leaves the height
    // to the layout; before a layout is set, the button's own answer applies.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint().expandedTo(QSize(120, 0)) : QPushButton::sizeHint(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QPushButton::minimumSizeHint(); }
};

} // namespace

// m_start reads m_params.openedAt, so m_params has to be declared before it in the class: members
// are initialised in order of declaration, not in the order of this list.
NewInstallmentSheet::NewInstallmentSheet(Params params, QWidget* screen)
    : BottomSheet(screen ? screen->window() : nullptr),
      m_params(std::move(params)),
      m_screen(screen),
      m_frequency(InstallmentModel::kMonthly),
      m_start(m_params.openedAt)
{
    setObjectName("newInstallmentSheet");
    setAlwaysDark(true);
    // Needs m_start and m_frequency, and must be set before refreshDates() shows it.
    m_firstDue = installment_schedule::dueDate(m_start, m_frequency, 1);
    buildHeader();
    addScrollingBody(buildForm(), QStringLiteral("newPlanScroll"));
    refreshPreview();
    refreshDates();
}

NewInstallmentSheet* NewInstallmentSheet::open(Params params, QWidget* screen)
{
    auto* sheet = new NewInstallmentSheet(std::move(params), screen);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Named through QDialog because the static open() of this class hides it. The call returns at
    // once, and since the sheet deletes itself on closing, a caller may not keep the returned
    // pointer beyond that.
    sheet->QDialog::open();
    return sheet;
}

QRect NewInstallmentSheet::panelGeometry(const QSize& overlay) const
{
    // The panel fills the overlay's width up to kMaxWidth, is centred, and stands on the bottom
    // edge at 88 percent of the height: an overlay 800 high gives a panel 704 high whose top is at
    // 96.
    const int w = std::min(overlay.width(), kMaxWidth);
    const int h = int(overlay.height() * 0.88);
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

void NewInstallmentSheet::paintPanel(QPainter& p, const QRectF& box)
{
    paintSheet(p, box, QColor(kSurface), QColor(kDivider));
}

void NewInstallmentSheet::buildHeader()
{
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new QLabel(panel());
    icon->setPixmap(makeIcon(IconKind::receiptLong, QColor(kIndigo)).pixmap(28, 28));
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = sheetLabel(translate(QStringLiteral("Create Installment Plan")), 0xFFFFFF, 18, true, panel());
    title->setObjectName("newPlanTitle");
    titles->addWidget(title);
    titles->addWidget(sheetLabel(translate(QStringLiteral("Permanent lifetime record & EMI ledger")), kDim, 12, false, panel()));
    header->addLayout(titles, 1);
    QToolButton* close = headerButton(IconKind::close, kDim, translate(QStringLiteral("Close")), "newPlanClose", panel());
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    contentLayout()->addLayout(header);
    auto* divider = new QFrame(panel());
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(QColor(kDivider).name()));
    contentLayout()->addWidget(divider);
}

QWidget* NewInstallmentSheet::buildForm()
{
    auto* body = new QWidget;
    body->setObjectName("newPlanBody");
    // Only the body itself: a rule without a selector would reach every button and field in it.
    body->setStyleSheet(QStringLiteral("QWidget#newPlanBody { background: transparent; }"));
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(0, 4, 6, 8);
    form->setSpacing(10);

    form->addWidget(sectionTitle("1. Customer Information", body));
    // Without customers there is nothing to link, so the drop-down is not built and linkCustomer()
    // is not connected.
    if (!m_params.customers.isEmpty()) {
        form->addWidget(sheetLabel(translate(QStringLiteral("Link Customer (Optional)")), kDim, 12, false, body));
        m_customerLink = new SheetComboBox(body);
        m_customerLink->setObjectName("newPlanCustomerLink");
        m_customerLink->setStyleSheet(comboStyle());
        m_customerLink->setPlaceholderText(translate(QStringLiteral("Select Existing Customer")));
        m_customerLink->setProperty("tvData", true);
        // The items keep the order of m_params.customers, because linkCustomer() uses an item's
        // index to look up the customer in that list.
        for (const CustomerChoice& c : m_params.customers)
            m_customerLink->addItem(c.name + QStringLiteral(" (") + c.phone + u')', c.id);
        // Adding the first item to an empty drop-down selects it. Going back to -1 shows the
        // placeholder, so no customer appears chosen before the user picks one.
        m_customerLink->setCurrentIndex(-1);
        // activated comes only from the user's own choice, not from setCurrentIndex(), and also
        // when the same item is chosen again, which fills in that customer's name and phone anew.
        connect(m_customerLink, &QComboBox::activated, this, &NewInstallmentSheet::linkCustomer);
        form->addWidget(m_customerLink);
    }
    m_name = inputField(IconKind::person, translate(QStringLiteral("Customer Name *")), "newPlanName", body);
    m_phone = inputField(IconKind::phone, translate(QStringLiteral("Phone Number")), "newPlanPhone", body);
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    form->addWidget(pair(m_name, m_phone, body));

    form->addWidget(sectionTitle("2. Item / Product Details", body));
    m_item = inputField(IconKind::shoppingBag, translate(QStringLiteral("Item / Product Name * (e.g. Mobiqo 15, Rovanta 125)")), "newPlanItem", body);
    form->addWidget(m_item);

    form->addWidget(sectionTitle("3. Financials & Down Payment", body));
    m_total = inputField(IconKind::attachMoney, translate(QStringLiteral("Total Price (%1) *")).arg(isolated(m_params.symbol)), "newPlanTotal", body);
    m_advance = inputField(IconKind::payments, translate(QStringLiteral("Advance / Down Payment")), "newPlanAdvance", body);
    // Set before textChanged is connected: refreshPreview() also reads the count field and writes
    // the preview labels, and neither exists at this point. The constructor runs it once the form
    // is complete.
    m_advance->setText(QStringLiteral("0"));
    for (LabeledField* f : {m_total, m_advance}) {
        f->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(f, &LabeledField::textChanged, this, &NewInstallmentSheet::refreshPreview);
    }
    form->addWidget(pair(m_total, m_advance, body));
    auto* preview = new QFrame(body);
    preview->setObjectName("newPlanPreview");
    preview->setStyleSheet(QStringLiteral("QFrame#newPlanPreview { background: rgba(99, 102, 241, 30); border: 1px solid rgba(99, 102, 241, 80);"
                                          " border-radius: 12px; }"));
    auto* previewRow = new QHBoxLayout(preview);
    previewRow->setContentsMargins(14, 10, 14, 10);
    auto* financedColumn = new QVBoxLayout;
    financedColumn->addWidget(sheetLabel(translate(QStringLiteral("Financed Principal:")), kDim, 12, false, preview));
    m_financed = sheetLabel(QString(), 0xFFFFFF, 15, true, preview);
    m_financed->setObjectName("newPlanFinanced");
    // sheetLabel() turns wrapping on, which could split an amount at the blank after its symbol.
    m_financed->setWordWrap(false);
    financedColumn->addWidget(m_financed);
    previewRow->addLayout(financedColumn, 1);
    auto* perColumn = new QVBoxLayout;
    QLabel* perCaption = sheetLabel(translate(QStringLiteral("Amount Per Payment:")), kDim, 12, false, preview);
    // Replaces the leading alignment sheetLabel() has set, so caption and amount line up at the
    // preview's far edge.
    perCaption->setAlignment(trailingEdge());
    perColumn->addWidget(perCaption);
    m_perPayment = sheetLabel(QString(), kGreen, 15, true, preview);
    m_perPayment->setObjectName("newPlanPerPayment");
    m_perPayment->setWordWrap(false);
    m_perPayment->setAlignment(trailingEdge());
    perColumn->addWidget(m_perPayment);
    previewRow->addLayout(perColumn, 1);
    form->addWidget(preview);

    form->addWidget(sectionTitle("4. Tenure & Frequency", body));
    m_count = inputField(IconKind::dialpad, translate(QStringLiteral("No. of Installments *")), "newPlanCount", body);
    m_count->setText(QStringLiteral("6"));
    m_count->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(m_count, &LabeledField::textChanged, this, &NewInstallmentSheet::refreshPreview);
    m_frequencyChoice = new SheetComboBox(body);
    m_frequencyChoice->setObjectName("newPlanFrequency");
    m_frequencyChoice->setStyleSheet(comboStyle());
    for (const Frequency& f : kFrequencies)
        m_frequencyChoice->addItem(translate(QString::fromUtf8(f.label)), f.key);
    // Connected after the items are in, because adding the first one already changes the current
    // index. chooseFrequency() would then write to the date labels, which are created further
    // down.
    connect(m_frequencyChoice, &QComboBox::currentIndexChanged, this, &NewInstallmentSheet::chooseFrequency);
    auto* frequencyColumn = new QWidget(body);
    auto* frequencyLayout = new QVBoxLayout(frequencyColumn);
    frequencyLayout->setContentsMargins(0, 0, 0, 0);
    frequencyLayout->setSpacing(6);
    frequencyLayout->addWidget(sheetLabel(translate(QStringLiteral("Frequency")), kDim, 12, false, frequencyColumn));
    frequencyLayout->addWidget(m_frequencyChoice);
    // Takes up spare height below, so the drop-down stays right under its caption when the field
    // beside it is taller.
    frequencyLayout->addStretch(1);
    form->addWidget(pair(m_count, frequencyColumn, body));

    form->addWidget(sectionTitle("5. Schedule Dates", body));
    // The date label comes back through the reference parameter, which is how m_startText and
    // m_dueText get set for refreshDates(). Its object name is the tile's name with "Text" added,
    // as in "newPlanStartDateText".
    const auto tile = [this, body](const char* caption, const char* name, QRgb colour, QLabel*& dateLabel) {
        auto* button = new DateTile(body);
        button->setObjectName(QLatin1String(name));
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                             "QPushButton:hover { border-color: %3; }")
                                  .arg(QColor(kField).name(), QColor(kDivider).name(), QColor(kIndigo).name()));
        auto* lines = new QVBoxLayout(button);
        lines->setContentsMargins(12, 10, 12, 10);
        lines->setSpacing(2);
        QLabel* title = sheetLabel(translate(QString::fromUtf8(caption)), kDim, 12, false, button);
        // Both labels let the mouse through, so a click on the caption or the date reaches the
        // tile beneath.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        lines->addWidget(title);
        dateLabel = sheetLabel(QString(), colour, 14, true, button);
        dateLabel->setObjectName(QLatin1String(name) + QStringLiteral("Text"));
        dateLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        lines->addWidget(dateLabel);
        return button;
    };
    m_startTile = tile("Start Date", "newPlanStartDate", 0xFFFFFF, m_startText);
    m_dueTile = tile("1st Due Date", "newPlanDueDate", kGreen, m_dueText);
    // The coroutine is the member function, not this lambda, so its frame keeps `this` and the
    // flag for itself and does not depend on the lambda's captures while it waits.
    connect(m_startTile, &QPushButton::clicked, this, [this] { startDetached(pickDate(true)); });
    connect(m_dueTile, &QPushButton::clicked, this, [this] { startDetached(pickDate(false)); });
    form->addWidget(pair(m_startTile, m_dueTile, body));

    form->addWidget(sectionTitle("6. Guarantor / Reference (Optional)", body));
    m_guarantorName = inputField(IconKind::people, translate(QStringLiteral("Guarantor Name")), "newPlanGuarantorName", body);
    m_guarantorPhone = inputField(IconKind::phone, translate(QStringLiteral("Guarantor Phone")), "newPlanGuarantorPhone", body);
    m_guarantorPhone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    form->addWidget(pair(m_guarantorName, m_guarantorPhone, body));

    form->addWidget(sectionTitle("7. Additional Notes", body));
    m_notes = inputField(IconKind::document, translate(QStringLiteral("Notes / Serial / IMEI / Agreement terms")), "newPlanNotes", body);
    form->addWidget(m_notes);

    m_saving = SavingRow::add(form, translate(QStringLiteral("Enable Auto-Reminders")), translateLabel(QStringLiteral("Create & Save Plan")),
                              {.toggle = "newPlanReminders", .failure = "newPlanFailure", .button = "newPlanSave"}, body);
    m_reminders = m_saving.toggle;
    m_save = m_saving.button;
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    form->addWidget(m_save);
    form->addStretch(1);
    return body;
}

QString NewInstallmentSheet::financedText() const
{
    return m_financed->text();
}

QString NewInstallmentSheet::perPaymentText() const
{
    return m_perPayment->text();
}

void NewInstallmentSheet::refreshPreview()
{
    const Money total = typedAmount(m_total);
    const Money advance = typedAmount(m_advance);
    // Never below zero, never above the price (an advance above it finances nothing).
    const Money financed = std::max(Money(), std::min(total - advance, total));
    // Only the preview reads a cleared count as one payment; the save refuses it.
    const int count = typedCount(m_count).value_or(1);
    // A typed zero or negative count would make the division meaningless, so the preview shows the
    // whole financed amount instead. With 40,000 and a count of 5 it shows 8,000.
    const Money perPayment = count <= 0 ? financed : financed.dividedBy(count);
    m_financed->setText(moneyText(m_params.symbol, financed));
    m_perPayment->setText(moneyText(m_params.symbol, perPayment));
}

void NewInstallmentSheet::refreshDates()
{
    m_startText->setText(dateText(m_start.date()));
    m_dueText->setText(dateText(m_firstDue.date()));
}

void NewInstallmentSheet::linkCustomer(int index)
{
    if (index < 0 || index >= m_params.customers.size())
        return;
    const CustomerChoice& customer = m_params.customers.at(index);
    // The fields get a copy the user can still edit: save() sends the linked id together with
    // whatever name and phone stand in them by then.
    m_linkedCustomer = customer.id;
    m_name->setText(customer.name);
    m_phone->setText(customer.phone);
}

void NewInstallmentSheet::chooseFrequency(int index)
{
    // A drop-down without a selection reports -1, which has no key to read; the earlier frequency
    // then stays.
    if (index < 0)
        return;
    // The item's data holds the model's key and its text the translated label, so what is stored
    // does not depend on the interface language.
    m_frequency = m_frequencyChoice->itemData(index).toString();
    // The first due date follows the rhythm: a date picked by hand before is replaced.
    m_firstDue = installment_schedule::dueDate(m_start, m_frequency, 1);
    refreshDates();
}

void NewInstallmentSheet::pickStartDate(const QDate& day)
{
    // A picked day starts at midnight, while the untouched start keeps the time of day the sheet
    // was opened. The first due date is worked out anew, so one picked by hand is replaced here as
    // well.
    m_start = QDateTime(day, QTime(0, 0));
    m_firstDue = installment_schedule::dueDate(m_start, m_frequency, 1);
    refreshDates();
}

void NewInstallmentSheet::pickFirstDueDate(const QDate& day)
{
    // Leaves the start date and the frequency alone. The choice holds until either of them
    // changes, so it has to be made last.
    m_firstDue = QDateTime(day, QTime(0, 0));
    refreshDates();
}

QCoro::Task<> NewInstallmentSheet::pickDate(bool start)
{
    // The sheet can be closed and deleted while the calendar is open, so a guarded pointer is
    // taken before the wait.
    QPointer<NewInstallmentSheet> self(this);
    // A first due date cannot be picked before the plan's start, so the start is its lower bound.
    const QDate first = start ? kFirstPickable : m_start.date();
    // A first due date past the pickers' usual end (a start late in 2034) still opens on itself.
    const QDate last = start ? kLastPickable : std::max(kLastPickable, m_firstDue.date());
    // The calendar has to open on a day it offers, so a date outside the range moves to the nearer
    // bound. std::clamp requires that `first` is not after `last`.
    const QDate initial = std::clamp((start ? m_start : m_firstDue).date(), first, last);
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Select date")), this);
    dialog->setAlwaysDark(true);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    KitButton* ok = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QCoro::Task<std::optional<QDate>> picking =
        pickDayIn(dialog, start ? QStringLiteral("newPlanStartCalendar") : QStringLiteral("newPlanDueCalendar"), initial, first, last);
    const std::optional<QDate> picked = co_await picking;
    // Nothing changes when no day came back, and no member may be touched when the sheet is gone.
    if (!self || !picked)
        co_return;
    if (start)
        self->pickStartDate(*picked);
    else
        self->pickFirstDueDate(*picked);
}

QCoro::Task<> NewInstallmentSheet::save()
{
    // A save is still under way. Without this check a second run would hand the same plan to the
    // store again.
    if (m_saving.isBusy())
        co_return;
    // Cleared before the checks, so a reason from the last attempt does not stay beside a new
    // message about the input.
    showFailure(m_saving.failure, QString());
    const Money total = typedAmount(m_total);
    // A count that does not read becomes 0 and is refused below, unlike in the preview, where it
    // stands for 1.
    const int count = typedCount(m_count).value_or(0);
    // Messages appear on the screen that opened the sheet, or on the sheet itself when there is no
    // such screen.
    QWidget* said = m_screen ? m_screen.data() : this;
    if (!total.isPositive()) {
        SnackBar::show(said, translate(QStringLiteral("Please enter valid Total Price")), SnackKind::error);
        co_return;
    }
    if (count <= 0) {
        SnackBar::show(said, translate(QStringLiteral("Number of installments must be at least 1")), SnackKind::error);
        co_return;
    }
    // An advance that does not read as an amount would otherwise be booked as none at all.
    const QString advanceText = m_advance->text().trimmed();
    // An empty field means no advance and gives zero. "abc" gives nothing and "-5" a negative
    // amount, and the next check refuses both.
    const std::optional<Money> advance = advanceText.isEmpty() ? std::optional<Money>(Money()) : Money::fromText(advanceText);
    if (!advance || advance->isNegative()) {
        SnackBar::show(said, translate(QStringLiteral("Please enter a valid Advance / Down Payment")), SnackKind::error);
        co_return;
    }
    InstallmentDraft draft;
    draft.customerId = m_linkedCustomer;
    draft.customerName = trimmedOrNone(m_name);
    draft.customerPhone = trimmedOrNone(m_phone);
    draft.firstDueDate = m_firstDue;
    draft.frequency = m_frequency;
    draft.downPayment = *advance;
    draft.totalAmount = total;
    draft.guarantorName = trimmedOrNone(m_guarantorName);
    draft.guarantorPhone = trimmedOrNone(m_guarantorPhone);
    draft.installmentCount = count;
    // A blank item gets the model's default name, while the other blank texts go to the store as
    // no value.
    draft.itemName = trimmedOrNone(m_item).value_or(InstallmentModel::kDefaultItem);
    draft.notes = trimmedOrNone(m_notes);
    draft.reminderEnabled = m_reminders->isChecked();
    draft.startDate = m_start;

    // Everything needed after the wait is taken into locals first, because the members go away
    // with the sheet if it is closed meanwhile. The copied Store also keeps its functions alive
    // for finish() to ask for the last error.
    QPointer<NewInstallmentSheet> self(this);
    const ContextAlive alive = ContextAlive::take();
    const QPointer<QWidget> screen = m_screen;
    const installment_sheet::Store store = m_params.store;
    // Made busy before the store is called, so a click that arrives while it works ends at the
    // isBusy() check.
    m_saving.start();
    QCoro::Task<bool> creating = store.createInstallment(std::move(draft));
    const bool created = co_await creating;
    // Asked before anything else after the wait: if the context is gone, neither the store nor a
    // widget is touched.
    if (alive.gone())
        co_return;
    // A refusal leaves the sheet open with its inputs and the reason shown. On success finish()
    // comes before accept(), which closes the sheet and so leads to its deletion. If the sheet was
    // closed meanwhile this block is skipped, which is why the message below checks `created`
    // again.
    if (self) {
        self->m_saving.finish(created, store, translate(QStringLiteral("The plan could not be saved. Please try again.")));
        if (!created)
            co_return;
        self->accept();
    }
    // A stored plan is said on the screen, even where its sheet was closed meanwhile.
    if (created && screen)
        SnackBar::show(screen, translate(QStringLiteral("✓ Installment plan created & saved permanently!")), SnackKind::success);
}

} // namespace tv

#include "moc_new_installment_sheet.cpp"
