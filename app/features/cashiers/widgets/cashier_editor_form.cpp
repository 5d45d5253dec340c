/*
 * Holds the input for one cashier: name, phone, counter, slot label and a start and end time. The
 * form is either allocating or updating, decided only by whether m_editingId is set; loadForEdit()
 * sets it and reset() clears it. Presets, the time picker and loading all change the times through
 * setTimes(), which ends in refresh(), where the captions and the marked preset are worked out
 * again. The form stores nothing itself: it emits saveRequested, and the values are read through
 * its trimmed getters.
 */
#include "cashier_editor_form.h"

#include "features/cashiers/widgets/cashier_editor_slots.h"
#include "features/cashiers/widgets/cashier_editor_time_picker.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/stacking_row.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

namespace tv {

namespace form_parts {

// The values reset() puts into an empty form. Times are held as 24-hour text such as "16:00" and
// turned into 12-hour text only for display.
const QString kDefaultCounter = QStringLiteral("Main Counter");
const QString kDefaultSlot = QStringLiteral("Morning Shift");
const QString kDefaultStart = QStringLiteral("08:00");
const QString kDefaultEnd = QStringLiteral("16:00");

// The limit of 60 characters holds for each field made here; the phone field is narrowed to 20
// afterwards.
LabeledField* field(const char* name, const QString& label, std::optional<IconKind> icon, QWidget* parent)
{
    auto* f = new LabeledField({.label = label, .icon = icon, .maxLength = 60}, parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

// Times read left to right inside an Urdu line.
QString isolated(const QString& text)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it; without the closing mark the
    // direction would run on into the text that follows.
    return QChar(0x2066) + text + QChar(0x2069);
}

QString presetLabel(const CashierSlotPreset& p)
{
    // Only the caption is translated. The slot field receives the preset's untranslated name,
    // which chosenPreset() compares against.
    return QStringLiteral("%1 (%2)").arg(translate(QString::fromUtf16(p.name)),
                                         isolated(CashierAllocationModel::format12h(QLatin1String(p.start)) + QStringLiteral(" - ")
                                                  + CashierAllocationModel::format12h(QLatin1String(p.end))));
}

} // namespace form_parts

using namespace form_parts;

CashierEditorForm::CashierEditorForm(QWidget* parent) : QFrame(parent)
{
    setObjectName("cashierEditorForm");
    const ThemeColors& c = KitTheme::colors();
    setStyleSheet(QStringLiteral("QFrame#cashierEditorForm { background: %1; border: 1px solid %2; border-radius: 14px; }")
                      .arg(c.fieldFill.name(), c.fieldBorder.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 12, 10, 12);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    m_heading = textLabel(QString(), "bodyLarge", this);
    m_heading->setStyleSheet(QStringLiteral("font-weight: 700;"));
    m_heading->setObjectName("cashierFormHeading");
    top->addWidget(m_heading, 1);
    m_pickStaff = chipButton(translate(QStringLiteral("Pick Staff")), this);
    m_pickStaff->setObjectName("cashierPickStaff");
    m_pickStaff->setToolTip(translate(QStringLiteral("Pick from Staff & Payroll")));
    m_staffMenu = new QMenu(m_pickStaff);
    m_staffMenu->setObjectName("cashierStaffMenu");
    m_pickStaff->setMenu(m_staffMenu);
    // Stays hidden until setStaffChoices() brings at least one member.
    m_pickStaff->hide();
    top->addWidget(m_pickStaff);
    column->addLayout(top);

    auto* people = new StackingRow(this);
    people->setObjectName("cashierFormPeopleRow");
    people->row()->setContentsMargins(0, 0, 0, 0);
    people->row()->setSpacing(10);
    m_name = field("cashierNameField", translate(QStringLiteral("Cashier Name *")), IconKind::person, people);
    m_phone = field("cashierPhoneField", translate(QStringLiteral("Phone (Optional)")), std::nullopt, people);
    m_phone->setMaxLength(20);
    if (QLineEdit* line = m_phone->lineEdit()) {
        line->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        // Keeps the number in left-to-right order when the app runs in a right-to-left language.
        line->setLayoutDirection(Qt::LeftToRight);
    }
    m_counter = field("cashierCounterField", translate(QStringLiteral("Counter / Register")), std::nullopt, people);
    people->row()->addWidget(m_name, 2);
    people->row()->addWidget(m_phone, 1);
    people->row()->addWidget(m_counter, 1);
    column->addWidget(people);

    auto* chips = new QWidget(this);
    chips->setObjectName("cashierPresetChips");
    auto* flow = new FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    const auto presets = cashierSlotPresets();
    for (int i = 0; i < int(presets.size()); ++i) {
        KitButton* chip = chipButton(presetLabel(presets[i]), chips);
        chip->setObjectName(QStringLiteral("cashierPreset%1").arg(i));
        chip->setCaptionAsWritten(true);
        flow->addWidget(chip);
        // Chips are added in the order of cashierSlotPresets(), so one index serves the chip list,
        // choosePreset() and chosenPreset().
        m_presets.append(chip);
        connect(chip, &QPushButton::clicked, this, [this, i] { choosePreset(i); });
    }
    column->addWidget(chips);

    auto* slotRow = new StackingRow(this);
    slotRow->setObjectName("cashierFormSlotRow");
    slotRow->row()->setContentsMargins(0, 0, 0, 0);
    slotRow->row()->setSpacing(10);
    m_slot = field("cashierSlotField", translate(QStringLiteral("Shift / Slot Label")), IconKind::history, slotRow);
    m_from = new KitButton(QString(), ButtonKind::outlined, IconKind::history, slotRow);
    m_from->setObjectName("cashierFromTime");
    m_from->setCaptionAsWritten(true);
    m_to = new KitButton(QString(), ButtonKind::outlined, IconKind::history, slotRow);
    m_to->setObjectName("cashierToTime");
    m_to->setCaptionAsWritten(true);
    m_save = new KitButton(QString(), ButtonKind::filled, slotRow);
    m_save->setObjectName("cashierSave");
    m_cancel = new KitButton(translate(QStringLiteral("Cancel")), ButtonKind::text, slotRow);
    m_cancel->setObjectName("cashierCancelEdit");
    slotRow->row()->addWidget(m_slot, 2);
    slotRow->row()->addWidget(m_from, 0, Qt::AlignBottom);
    slotRow->row()->addWidget(m_to, 0, Qt::AlignBottom);
    slotRow->row()->addWidget(m_save, 0, Qt::AlignBottom);
    slotRow->row()->addWidget(m_cancel, 0, Qt::AlignBottom);
    column->addWidget(slotRow);

    // Typing in the slot label can make or break a match with a preset, so the marked chip is
    // worked out again on each change. The connection is made only after all the widgets refresh()
    // touches exist.
    connect(m_slot, &LabeledField::textChanged, this, &CashierEditorForm::refresh);
    connect(m_from, &QPushButton::clicked, this, [this] { startDetached(pickTime(true)); });
    connect(m_to, &QPushButton::clicked, this, [this] { startDetached(pickTime(false)); });
    connect(m_save, &QPushButton::clicked, this, &CashierEditorForm::saveRequested);
    // Enter in a field of the form allocates, or updates; not a default button, which Enter on a
    // roster row's action would press as well.
    for (LabeledField* f : {m_name, m_phone, m_counter, m_slot}) {
        f->setSubmitOnEnter(true);
        connect(f, &LabeledField::submitted, this, &CashierEditorForm::saveRequested);
    }
    connect(m_cancel, &QPushButton::clicked, this, &CashierEditorForm::reset);
    // Fills the defaults and, through refresh(), sets the captions that were left empty above and
    // hides the cancel button.
    reset();
}

void CashierEditorForm::loadForEdit(const CashierAllocationModel& entry)
{
    m_editingId = entry.id;
    m_name->setText(entry.cashierName);
    m_phone->setText(entry.phone.value_or(QString()));
    m_counter->setText(entry.counterName);
    m_slot->setText(entry.slotName);
    // Clears an error left from an earlier attempt, which would not belong to the entry being
    // loaded.
    m_name->setError({});
    // Comes last, so its refresh() sees the id, slot label and times of the same entry.
    setTimes(entry.startTime, entry.endTime);
}

void CashierEditorForm::reset()
{
    // Dropping the id is what returns the form to allocating; the heading, save caption and cancel
    // button follow in refresh().
    m_editingId.reset();
    m_name->setText({});
    m_name->setError({});
    m_phone->setText({});
    m_counter->setText(kDefaultCounter);
    m_slot->setText(kDefaultSlot);
    setTimes(kDefaultStart, kDefaultEnd);
}

QString CashierEditorForm::cashierName() const
{
    return m_name->text().trimmed();
}

QString CashierEditorForm::phone() const
{
    return m_phone->text().trimmed();
}

QString CashierEditorForm::counterName() const
{
    return m_counter->text().trimmed();
}

QString CashierEditorForm::slotName() const
{
    // Trimmed, so spaces around a typed label do not prevent it from matching a preset.
    return m_slot->text().trimmed();
}

// Sets both times together and refreshes once. The order of the two is not checked.
void CashierEditorForm::setTimes(const QString& start, const QString& end)
{
    m_startTime = start;
    m_endTime = end;
    refresh();
}

void CashierEditorForm::setStaffChoices(QList<CashierStaffChoice> staff)
{
    m_staff = std::move(staff);
    // Clearing deletes the actions the menu owns, and their connections go with them, so old
    // members cannot be picked.
    m_staffMenu->clear();
    for (const CashierStaffChoice& member : std::as_const(m_staff)) {
        // A member with a blank role is listed by name alone, without empty brackets.
        QString label = member.role.trimmed().isEmpty() ? member.name : QStringLiteral("%1 (%2)").arg(member.name, member.role);
        // A name is shown as written: an "&" in it is no shortcut mark.
        label.replace(u'&', QStringLiteral("&&"));
        // The member is captured by value, so the action does not depend on m_staff staying as it
        // is.
        connect(m_staffMenu->addAction(label), &QAction::triggered, this, [this, member] { pickStaff(member); });
    }
    m_pickStaff->setVisible(!m_staff.isEmpty());
}

void CashierEditorForm::pickStaff(const CashierStaffChoice& member)
{
    m_name->setText(member.name);
    m_name->setError({});
    // A member without a phone leaves the number already in the field. Counter, slot and times are
    // not touched by a pick.
    if (!member.phone.trimmed().isEmpty())
        m_phone->setText(member.phone.trimmed());
}

int CashierEditorForm::chosenPreset() const
{
    const auto presets = cashierSlotPresets();
    for (int i = 0; i < int(presets.size()); ++i)
        if (slotName() == QString::fromUtf16(presets[i].name) && m_startTime == QLatin1String(presets[i].start)
            && m_endTime == QLatin1String(presets[i].end))
            return i;
    return -1;
}

void CashierEditorForm::choosePreset(int index)
{
    const auto presets = cashierSlotPresets();
    if (index < 0 || index >= int(presets.size()))
        return;
    // Until setTimes() runs, the new label stands beside the old times; its refresh() then marks
    // the chosen chip.
    m_slot->setText(QString::fromUtf16(presets[index].name));
    setTimes(QLatin1String(presets[index].start), QLatin1String(presets[index].end));
}

void CashierEditorForm::setBusy(bool busy)
{
    m_save->setBusy(busy);
}

void CashierEditorForm::refresh()
{
    const bool editing = m_editingId.has_value();
    m_heading->setText(editing ? translate(QStringLiteral("Update Cashier Allocation")) : translate(QStringLiteral("Allocate New Cashier & Shift Slot")));
    m_save->setText(editing ? translate(QStringLiteral("Update")) : translate(QStringLiteral("Allocate")));
    m_cancel->setVisible(editing);
    m_from->setText(translate(QStringLiteral("From %1")).arg(isolated(CashierAllocationModel::format12h(m_startTime))));
    m_to->setText(translate(QStringLiteral("To %1")).arg(isolated(CashierAllocationModel::format12h(m_endTime))));
    // With no matching preset the index is -1, which belongs to no chip.
    markChosenChip(m_presets, chosenPreset());
}

QCoro::Task<> CashierEditorForm::pickTime(bool isStart)
{
    // The form can be destroyed while the picker is open, so it is checked through this pointer
    // before any member is used again.
    QPointer<CashierEditorForm> self(this);
    const QTime initial = parseSlotTime(isStart ? m_startTime : m_endTime);
    auto picking = pickCashierSlotTime(this, initial, isStart);
    const std::optional<QTime> picked = co_await picking;
    // An empty result means no time was picked, and both times stay as they were.
    if (!self || !picked)
        co_return;
    // Start and end are independent: an end before the start is a slot over midnight.
    if (isStart)
        setTimes(formatSlotTime(*picked), m_endTime);
    else
        setTimes(m_startTime, formatSlotTime(*picked));
}

} // namespace tv

#include "moc_cashier_editor_form.cpp"
