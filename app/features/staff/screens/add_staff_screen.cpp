/*
 * Builds the form that adds or edits a staff member and writes the result to the staff store. The
 * text fields keep their own text until save() reads them, while salary type, hours and joining
 * date live in members whose setters call refresh() to redraw the chips, the unit and the two
 * boxes. The hours sheet and the date dialog end in those same setters. save() checks the required
 * fields, marks the page as saving, waits for the store, then either frees the form with a reason
 * or leaves through the router. The page may be destroyed during a wait, so a guarded pointer is
 * tested before its members are used again.
 */
#include "add_staff_screen.h"

#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/keypad_arithmetic.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/staff/state/staff_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <cmath>

namespace tv {

namespace {

// An optional field left empty is passed on as absent and not as an empty string: "  " gives none,
// " Cashier " gives "Cashier".
std::optional<QString> unlessBlank(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// A rate typed into the salary field; none for an empty field, a text that is no number, and a
// rate below zero, none of which is a salary.
std::optional<Money> salaryFrom(const QString& text)
{
    const std::optional<Money> amount = Money::fromText(text.trimmed());
    // Zero is not negative, so a typed 0 passes as a salary of zero; -5 gives none.
    return amount && !amount->isNegative() ? amount : std::nullopt;
}

// Compares with a tolerance because hours are doubles: 8.0 and 8.0000000001 count as the same
// choice, 8 and 9 do not.
bool sameHours(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

} // namespace

QString AddStaffScreen::hoursText(double hours)
{
    // The number goes into the translated pattern, so a language can put it where its grammar
    // needs it.
    return translate(QStringLiteral("%1 Hrs")).arg(QString::number(hours, 'f', 1));
}

// Returns the untranslated text, which refresh() translates. A type that is none of the three
// tested, "Monthly" included, gives "/Month".
QString AddStaffScreen::unitOf(const QString& salaryType)
{
    if (salaryType == QLatin1String("Weekly"))
        return QStringLiteral("/Week");
    if (salaryType == QLatin1String("Daily"))
        return QStringLiteral("/Day");
    if (salaryType == QLatin1String("Hourly"))
        return QStringLiteral("/Hour");
    return QStringLiteral("/Month");
}

// The order matters: widgets first, then the attached member's values, then the connections, and
// refresh() last, because it writes to the chips, the unit label, the boxes and the save button.
AddStaffScreen::AddStaffScreen(std::optional<StaffModel> member, QWidget* parent) : QWidget(parent), m_member(std::move(member))
{
    setObjectName(QStringLiteral("addStaffScreen"));
    // A QWidget subclass paints a style sheet background only with this attribute; without it the
    // colour set in restyle() would not show.
    setAttribute(Qt::WA_StyledBackground);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_bar = new AppBar(translate(isEditing() ? QStringLiteral("Edit Staff Member") : QStringLiteral("Add Staff")), this);
    m_bar->setObjectName(QStringLiteral("addStaffBar"));
    page->addWidget(m_bar);

    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("addStaffColumn"));
    auto* form = new QVBoxLayout(column);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(16);

    auto* card = new QFrame(column);
    card->setObjectName(QStringLiteral("addStaffCard"));
    auto* fields = new QVBoxLayout(card);
    fields->setContentsMargins(16, 16, 16, 16);
    fields->setSpacing(12);
    m_name = new LabeledField({.hint = translate(QStringLiteral("Staff Name")), .icon = IconKind::person}, card);
    m_name->setObjectName(QStringLiteral("addStaffName"));
    m_phone = new LabeledField({.hint = translate(QStringLiteral("Phone Number")), .icon = IconKind::phone}, card);
    m_phone->setObjectName(QStringLiteral("addStaffPhone"));
    // The hint steers an on-screen keyboard and is no validation: save() requires just that the
    // phone is not blank.
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_cnic = new LabeledField({.hint = translate(QStringLiteral("CNIC Number (Optional)")), .icon = IconKind::idCard}, card);
    m_cnic->setObjectName(QStringLiteral("addStaffCnic"));
    m_cnic->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_role = new LabeledField({.hint = translate(QStringLiteral("Role / Designation (e.g. Cashier, Manager)")), .icon = IconKind::groups}, card);
    m_role->setObjectName(QStringLiteral("addStaffRole"));
    for (LabeledField* f : {m_name, m_phone, m_cnic, m_role})
        fields->addWidget(f);
    form->addWidget(card);

    auto* typeCaption = new QLabel(translate(QStringLiteral("Select Salary Type")), column);
    typeCaption->setObjectName(QStringLiteral("addStaffTypeCaption"));
    typeCaption->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 14px;"));
    form->addWidget(typeCaption);
    auto* types = new QHBoxLayout;
    types->setSpacing(8);
    for (const QString& type : kSalaryTypes) {
        // Only the label is translated. The object name and the value sent on a click keep the
        // English type, which is also what gets stored, so the choice does not depend on the
        // language.
        KitButton* chip = chipButton(translate(type), column);
        chip->setObjectName(QStringLiteral("addStaffType_") + type);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        chip->setMinimumWidth(0);
        connect(chip, &QPushButton::clicked, this, [this, type] { chooseSalaryType(type); });
        types->addWidget(chip, 1);
        // Appended in the order of kSalaryTypes; refresh() marks the chosen chip by its index in
        // that array, so the two orders must stay the same.
        m_typeChips << chip;
    }
    form->addLayout(types);

    auto* salaryRow = new QHBoxLayout;
    salaryRow->setSpacing(10);
    m_salary = new LabeledField({.hint = translate(QStringLiteral("Enter Staff Salary")),
                                 .icon = IconKind::payments,
                                 .prefix = currencyProvider().state().symbol() + u' '},
                                column);
    m_salary->setObjectName(QStringLiteral("addStaffSalary"));
    m_salary->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_unit = new QLabel(column);
    m_unit->setObjectName(QStringLiteral("addStaffUnit"));
    m_unit->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 14px;"));
    salaryRow->addWidget(m_salary, 1);
    salaryRow->addWidget(m_unit, 0, Qt::AlignVCenter);
    form->addLayout(salaryRow);

    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(10);
    m_hoursBox = new KitButton(QString(), ButtonKind::outlined, IconKind::timelapse, column);
    m_hoursBox->setObjectName(QStringLiteral("addStaffHours"));
    // The visible text will be a value such as "8.0 Hrs", so the accessible name says what the
    // button is for. The date box gets one for the same reason.
    m_hoursBox->setAccessibleName(translate(QStringLiteral("Working Hours")));
    m_dateBox = new KitButton(QString(), ButtonKind::outlined, IconKind::calendar, column);
    m_dateBox->setObjectName(QStringLiteral("addStaffJoining"));
    m_dateBox->setAccessibleName(translate(QStringLiteral("Joining Date")));
    for (KitButton* b : {m_hoursBox, m_dateBox}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumWidth(0);
        boxes->addWidget(b, 1);
    }
    form->addLayout(boxes);

    m_save = new KitButton(translate(QStringLiteral("SAVE")), ButtonKind::filled, column);
    m_save->setObjectName(QStringLiteral("addStaffSave"));
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    form->addWidget(m_save);
    form->addStretch(1);
    page->addWidget(scrollColumn(column, ScrollColumnParams{.maxWidth = 560, .margins = {20, 20, 20, 28}}), 1);

    // Without a member the defaults of the header stand: Monthly, 8.0 hours and no joining date.
    if (m_member) {
        const StaffModel& m = *m_member;
        m_name->setText(m.name);
        m_phone->setText(m.phoneNumber);
        m_cnic->setText(m.cnicNumber.value_or(QString()));
        // One field serves both designation and role. With an empty designation and the role
        // "Cashier" it shows "Cashier", and a save then writes that text to both.
        m_role->setText(m.designation && !m.designation->isEmpty() ? *m.designation : m.role);
        // A missing or zero salary leaves the field empty, so its hint stays visible.
        if (m.salary && m.salary->isPositive())
            m_salary->setText(KeypadArithmetic::resultText(*m.salary));
        // A stored type outside the four choices is not taken over; m_salaryType stays "Monthly",
        // so a chip can be marked.
        if (std::find(std::begin(kSalaryTypes), std::end(kSalaryTypes), m.salaryType) != std::end(kSalaryTypes))
            m_salaryType = m.salaryType;
        m_hours = m.workingHours;
        m_joiningDate = m.joiningDate;
    }

    connect(m_bar, &AppBar::backRequested, this, [this] { leave(); });
    connect(m_hoursBox, &QPushButton::clicked, this, &AddStaffScreen::openWorkingHours);
    connect(m_dateBox, &QPushButton::clicked, this, [this] { startDetached(pickJoiningDate()); });
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    // The name field starts the same coroutine as the button; the m_saving test at the top of
    // save() keeps two runs from overlapping.
    connect(m_name, &LabeledField::submitted, this, [this] { startDetached(save()); });
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
    // Until this call the unit label and both boxes have no text.
    refresh();
}

// The selectors rely on the object names given in the constructor, so a name changed there must
// change here too. Runs once at the start and again through KitTheme::follow().
void AddStaffScreen::restyle()
{
    const auto& c = KitTheme::colors();
    setStyleSheet(QStringLiteral("#addStaffScreen { background: %1; } #addStaffCard { background: %2; border-radius: 14px; }")
                      .arg(c.background.name(), c.card.name()));
}

// Turns the state members into what is seen. It leaves the text fields alone, so typed text
// survives a change of type, hours or date.
void AddStaffScreen::refresh()
{
    const auto chosen = std::find(std::begin(kSalaryTypes), std::end(kSalaryTypes), m_salaryType);
    // The distance from the start of the array is the chip's index: "Weekly" gives 1. A type not
    // in the list would give 4, which is no chip's index.
    markChosenChip(m_typeChips, int(chosen - std::begin(kSalaryTypes)));
    m_unit->setText(translate(unitOf(m_salaryType)));
    m_hoursBox->setText(hoursText(m_hours));
    m_dateBox->setText(m_joiningDate ? shownDate(localeProvider().state(), *m_joiningDate, QStringLiteral("dd MMM yyyy"))
                                     : translate(QStringLiteral("Joining Date")));
    m_save->setBusy(m_saving);
}

void AddStaffScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Takes the focus just when it lies outside the form, so showing the page again does not pull
    // the caret out of a field in use. With no focus widget at all the test is false too, and the
    // name field gets the focus.
    if (!isAncestorOf(QApplication::focusWidget()))
        m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void AddStaffScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape does the same as the bar's back button and carries no result; the event stops
        // here and is not passed to the base class.
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The typed salary is not converted: 30000 stays 30000 while its unit goes from "/Month" to
// "/Day".
void AddStaffScreen::chooseSalaryType(const QString& type)
{
    m_salaryType = type;
    refresh();
}

void AddStaffScreen::setWorkingHours(double hours)
{
    m_hours = hours;
    refresh();
}

// Takes the date as given; the limits from 2000 to today are set by the dialog in
// pickJoiningDate().
void AddStaffScreen::setJoiningDate(QDate date)
{
    m_joiningDate = date;
    refresh();
}

void AddStaffScreen::openWorkingHours()
{
    auto* sheet = new BottomSheet(window());
    sheet->setObjectName(QStringLiteral("staffHoursSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* title = new QLabel(translate(QStringLiteral("Select Working Hours")), sheet->panel());
    title->setProperty("tvText", "title");
    sheet->contentLayout()->addWidget(title);
    auto* chipsHost = new QWidget(sheet->panel());
    auto* chips = new FlowLayout(chipsHost, 10, 10);
    // The sheet belongs to the window and not to this page, so it can outlive the page; the chips
    // reach the page through this guarded pointer.
    QPointer<AddStaffScreen> self(this);
    for (double hours : kHourChoices) {
        KitButton* chip = chipButton(hoursText(hours), chipsHost);
        chip->setObjectName(QStringLiteral("staffHoursChip"));
        // Hours outside kHourChoices, say 7.5 on an edited member, leave all chips outlined, and
        // the value stays until a chip is chosen.
        chip->setKind(sameHours(hours, m_hours) ? ButtonKind::filled : ButtonKind::outlined);
        connect(chip, &QPushButton::clicked, sheet, [self, sheet, hours] {
            if (self)
                self->setWorkingHours(hours);
            sheet->accept();
        });
        chips->addWidget(chip);
    }
    sheet->contentLayout()->addWidget(chipsHost);
    sheet->open();
}

QCoro::Task<> AddStaffScreen::pickJoiningDate()
{
    QPointer<AddStaffScreen> self(this);
    const QDate today = Clock::instance().now().date();
    // The calendar ends at today, so a later stored date is pulled back: with 15 March stored and
    // today 10 March it opens on 10 March.
    const QDate initial = std::min(m_joiningDate.value_or(today), today);
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Joining Date")), window());
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    KitButton* ok = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QCoro::Task<std::optional<QDate>> picking = pickDayIn(dialog, QStringLiteral("addStaffCalendar"), initial, QDate(2000, 1, 1), today);
    const std::optional<QDate> day = co_await std::move(picking);
    // No day means nothing was chosen, and the earlier date stays. The page may also have been
    // closed while the dialog was open.
    if (self && day)
        self->setJoiningDate(*day);
}

// Pops with the result when a page lies below. A page opened directly has none, so it goes to the
// staff book and the result is dropped.
void AddStaffScreen::leave(const QVariant& result)
{
    AppRouter& router = routerProvider();
    if (router.canPop())
        router.pop(result);
    else
        router.go(QStringLiteral("/staff_book"));
}

// The form is read before the first wait, so typing during the save does not change what is
// stored.
QCoro::Task<> AddStaffScreen::save()
{
    if (m_saving)
        co_return;
    const QString name = m_name->text().trimmed();
    const QString phone = m_phone->text().trimmed();
    const QString role = m_role->text().trimmed();
    // Both texts are trimmed already, so spaces alone count as empty. Returning before m_saving is
    // set keeps the form usable.
    if (name.isEmpty() || phone.isEmpty()) {
        SnackBar::show(window(), translate(QStringLiteral("Please enter name and phone number")), SnackKind::error, std::chrono::seconds(4));
        co_return;
    }
    QPointer<AddStaffScreen> self(this);
    // Set before the first wait, so a second press finds it and returns.
    m_saving = true;
    refresh();
    const std::optional<QString> cnic = unlessBlank(m_cnic->text());
    const std::optional<QString> designation = unlessBlank(role);
    const std::optional<Money> salary = salaryFrom(m_salary->text());
    const bool editing = isEditing();
    // The store belongs to the context: one closed while the member was on its way is gone too.
    const ContextAlive alive = ContextAlive::take();
    StaffNotifier& store = staffProvider();
    bool stored = false;
    QString reason;
    try {
        if (editing) {
            StaffModel::Changes changes;
            changes.name = name;
            changes.phoneNumber = phone;
            changes.cnicNumber = cnic;
            changes.designation = designation;
            changes.role = designation;
            changes.salary = salary;
            changes.salaryType = m_salaryType;
            changes.workingHours = m_hours;
            changes.joiningDate = m_joiningDate;
            // The attached member is the base of the copy, with the form's values laid over it.
            QCoro::Task<bool> updating = store.updateStaffMember(m_member->copyWith(changes));
            stored = co_await std::move(updating);
        } else {
            StaffDraft draft;
            draft.name = name;
            draft.phoneNumber = phone;
            draft.cnicNumber = cnic;
            draft.designation = designation;
            // A blank role field gives a new member the role "Staff", while the designation stays
            // absent.
            draft.role = designation.value_or(QStringLiteral("Staff"));
            draft.salary = salary;
            draft.salaryType = m_salaryType;
            draft.workingHours = m_hours;
            draft.joiningDate = m_joiningDate;
            QCoro::Task<bool> adding = store.addStaff(std::move(draft));
            stored = co_await std::move(adding);
        }
        // Tested before lastError(), because the store is gone once its context has closed.
        if (alive.gone() || !self)
            co_return;
        if (!stored)
            reason = store.lastError().value_or(QString());
    } catch (...) {
        // stored is still false here, so an exception takes the same failure path as a refusal by
        // the store.
        reason = error_hooks::currentExceptionText();
    }
    // Needed a second time: an exception skips the test inside the try block.
    if (alive.gone() || !self)
        co_return;
    if (!stored) {
        // Frees the button for another attempt; the fields still hold what was typed.
        self->m_saving = false;
        self->refresh();
        QString text = translate(editing ? QStringLiteral("Failed to update staff member") : QStringLiteral("Failed to add staff member"));
        if (!reason.isEmpty())
            text += QStringLiteral(": ") + translate(reason);
        SnackBar::show(self->window(), text, SnackKind::error);
        co_return;
    }
    // Still marked saving: the page is closing, and a second press must not add the member twice.
    SnackBar::show(self->window(),
                   translate(editing ? QStringLiteral("\u2713 Staff member updated!") : QStringLiteral("\u2713 Staff member added successfully!")),
                   SnackKind::success);
    // true: the screen below knows a member was stored.
    self->leave(true);
}

// Registers a factory under the page's name; the screen is built when the registry calls it with
// the route's arguments.
void registerAddStaffPage()
{
    PageRegistry::instance().add(QStringLiteral("AddStaffScreen"), [](const QVariantMap& args) -> QWidget* {
        const QVariant attached = args.value(QStringLiteral("staff"));
        std::optional<StaffModel> member;
        // The exact type is required, so a missing or different argument opens the form for a new
        // member and does not edit a converted, half-filled one.
        if (attached.canConvert<StaffModel>() && attached.metaType() == QMetaType::fromType<StaffModel>())
            member = attached.value<StaffModel>();
        // Read before the member is moved into the screen, so the title does not depend on a
        // moved-from value.
        const bool editing = member.has_value();
        auto* screen = new AddStaffScreen(std::move(member));
        const QString title = translate(editing ? QStringLiteral("Edit Staff Member") : QStringLiteral("Add Staff"));
        auto* scaffold = new DesktopLayoutScaffold(screen, QStringLiteral("/staff_book"), title);
        // The frame's header carries the title and the way back; the page's own bar shows without it.
        QObject::connect(scaffold, &DesktopLayoutScaffold::framedChanged, screen, [screen](bool framed) { screen->bar()->setVisible(!framed); });
        // The signal reports later changes, so the state at the start has to be applied by hand.
        screen->bar()->setVisible(!scaffold->isFramed());
        return scaffold;
    });
}

} // namespace tv

#include "moc_add_staff_screen.cpp"
