/*
 * Draws the counter's settings as switches, drop-downs and text fields over one working record,
 * m_record, and sends changes to the store one save at a time. A tapped switch or picked entry
 * copies m_record, changes one member and goes through updateSettings(); saveTextFields() does the
 * same with the texts. updateSettings() leaves the newest record in m_pending and starts
 * writePending() unless it is running already; that loop sends until nothing waits. When the store
 * reports a change, refresh() draws its record, but not while m_writing is set.
 */
#include "pos_settings_screen.h"

#include "features/pos/models/bill_adjustments.h"
#include "features/pos/state/pos_settings_notifier.h"
#include "features/pos/widgets/pos_settings_entries.h"
#include "features/pos/widgets/pos_settings_options.h"
#include "features/pos/widgets/pos_settings_section.h"
#include "features/pos/widgets/pos_settings_studio_card.h"

#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/icons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/toggle_switch.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

constexpr int kPosSettingsColumnWidth = 780;

// A rate the field can read but the bill's tax could not take: the reason, translated.
std::optional<QString> posSettingsTaxRefusal(const QString& text)
{
    // A text that gives no rate passes this rule without a refusal; saveTextFields() then leaves
    // the record's rate as it was.
    const std::optional<double> rate = pos_settings_entries::readTaxRate(text);
    if (!rate)
        return std::nullopt;
    if (const std::optional<QString> why = BillAdjustments::refusal(*rate, false))
        return translate(*why);
    return std::nullopt;
}

} // namespace

// m_record is taken from the store before the body is built, because buildBody() fills the text
// fields from it. The closing refresh() sets the switches and drop-downs, so it has to come after
// buildBody() has listed them.
PosSettingsScreen::PosSettingsScreen(QWidget* parent) : QWidget(parent), m_record(posSettingsProvider().state())
{
    setObjectName("PosSettingsScreen");
    setProperty("tvRole", "page");
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);

    auto* bar = new AppBar(translate(QStringLiteral("POS & Receipt Settings")), this);
    bar->titleLabel()->setObjectName("posSettingsTitle");
    connect(bar, &AppBar::backRequested, this, [] {
        // With nothing beneath this page to pop to, back leads to the settings page instead.
        auto& router = routerProvider();
        if (router.canPop())
            router.pop();
        else
            router.go(QStringLiteral("/settings"));
    });
    m_save = new QToolButton(bar);
    m_save->setObjectName("posSettingsSave");
    m_save->setText(translate(QStringLiteral("Save")));
    m_save->setIcon(makeIcon(IconKind::check, Qt::white, 20));
    m_save->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_save->setAutoRaise(true);
    m_save->setMinimumHeight(40);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: 600; padding: 0 8px; }"));
    if (auto* row = qobject_cast<QHBoxLayout*>(bar->layout()))
        row->addWidget(m_save);
    connect(m_save, &QToolButton::clicked, this, &PosSettingsScreen::saveTextFields);

    auto* column = new QWidget;
    column->setObjectName("posSettingsColumn");
    buildBody(column);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(bar);
    outer->addWidget(scrollColumn(column, {.maxWidth = kPosSettingsColumnWidth, .margins = {16, 20, 16, 28}}), 1);

    connect(&posSettingsProvider(), &PosSettingsNotifier::changed, this, &PosSettingsScreen::refresh);
    refresh();
}

void PosSettingsScreen::buildBody(QWidget* column)
{
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto* studio = new PosSettingsStudioCard(column);
    // The push is started without waiting for it, as a signal handler has nothing to await it
    // with.
    connect(studio, &PosSettingsStudioCard::opened, this, [] { startDetached(routerProvider().push(QStringLiteral("/printer-studio"))); });
    layout->addWidget(studio);

    const auto addSwitches = [this](PosSettingsSection* section, std::span<const PosSettingsSwitch> options) {
        for (const PosSettingsSwitch& option : options) {
            ToggleSwitch* toggle = section->addSwitch(option);
            m_switches.append({toggle, option.field});
            // clicked comes from the user's tap and not from setChecked(), so refresh() can set
            // the switches without starting a save.
            connect(toggle, &QAbstractButton::clicked, this, [this, field = option.field](bool on) {
                // The change is laid on m_record, which already holds changes still being saved,
                // so two quick taps on different switches both survive.
                PosSettingsModel record = m_record;
                record.*field = on;
                updateSettings(std::move(record));
            });
        }
    };

    auto* terminal = new PosSettingsSection(IconKind::pointOfSale, translate(QStringLiteral("Terminal Behaviour & Scanner Focus")), column);
    terminal->setObjectName("posSettingsTerminal");
    for (const PosSettingsDropDown& option : pos_settings_options::terminalDropDowns()) {
        QComboBox* box = terminal->addDropDown(option);
        m_dropDowns.append({box, option.field});
        connect(box, &QComboBox::activated, this, [this, box, field = option.field](int index) {
            const QString code = index < 0 ? QString() : box->itemData(index).toString();
            // activated also fires when the entry already shown is picked again; that, or an entry
            // without a code, needs no save.
            if (code.isEmpty() || m_record.*field == code)
                return;
            PosSettingsModel record = m_record;
            record.*field = code;
            updateSettings(std::move(record));
        });
    }
    addSwitches(terminal, pos_settings_options::terminalSwitches());
    layout->addWidget(terminal);

    auto* tax = new PosSettingsSection(IconKind::receipt, translate(QStringLiteral("Tax, Rounding & Quick Cash Buttons")), column);
    tax->setObjectName("posSettingsTax");
    m_taxRate.field = tax->addField({.label = translate(QStringLiteral("Default POS Tax Rate %")), .icon = IconKind::receipt}, "posSettingsTaxRate");
    m_taxRate.field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_taxRate.field->setRule(posSettingsTaxRefusal);
    m_quickCash.field = tax->addField(
        {.label = translate(QStringLiteral("Quick Cash Tender Notes (comma separated, e.g. 100, 500, 1000, 5000)")), .icon = IconKind::cash},
        "posSettingsQuickCash");
    addSwitches(tax, pos_settings_options::taxSwitches());
    layout->addWidget(tax);

    auto* receipt = new PosSettingsSection(IconKind::printer, translate(QStringLiteral("Receipt Print Customization")), column);
    receipt->setObjectName("posSettingsReceipt");
    addSwitches(receipt, pos_settings_options::receiptSwitches());
    m_header.field = receipt->addField({.label = translate(QStringLiteral("Custom Receipt Header Note (NTN / Slogan)")), .maxLines = 2},
                                       "posSettingsHeaderNote");
    m_footer.field = receipt->addField({.label = translate(QStringLiteral("Custom Receipt Footer / Return Policy")), .maxLines = 2},
                                       "posSettingsFooterNote");
    layout->addWidget(receipt);
    layout->addStretch(1);

    // Filled from the record the screen opens with; refresh() lets them follow later records
    // for as long as the user has not typed in them.
    const QStringList values = fieldValues(m_record);
    // Fields and values are paired by position: header, footer, tax rate, quick cash. The same
    // order is used in fieldValues(), fillUneditedFields(), the sent texts in saveTextFields() and
    // writePending(), so a new field has to be added to all of them at the same place.
    FieldFill* fills[] = {&m_header, &m_footer, &m_taxRate, &m_quickCash};
    for (int i = 0; i < values.size(); ++i)
        fillField(*fills[i], values[i]);
}

void PosSettingsScreen::fillField(FieldFill& fill, const QString& text)
{
    // Noted even when the field already shows the text: a typed text that has since been stored
    // stops counting as an edit, and the field follows later records again.
    fill.filled = text;
    if (fill.field->text() != text)
        fill.field->setText(text);
}

QString PosSettingsScreen::fieldText(const FieldFill& fill) const
{
    return fill.field->text();
}

QStringList PosSettingsScreen::fieldValues(const PosSettingsModel& record)
{
    // A note the record does not have is shown as an empty field.
    return {record.receiptHeaderNote.value_or(QString()), record.receiptFooterNote.value_or(QString()),
            pos_settings_entries::taxRateText(record.defaultTaxRate), pos_settings_entries::quickCashText(record.quickCashPresets())};
}

void PosSettingsScreen::fillUneditedFields(const PosSettingsModel& record)
{
    // A field counts as edited when its text differs from what was last written into it. If the
    // screen wrote "Thank you" and the field still shows it, a record with "Welcome" replaces it;
    // if the user has made it "Thank you!", it stays. Typing the old text back makes the field
    // follow the store again.
    const QStringList values = fieldValues(record);
    FieldFill* fills[] = {&m_header, &m_footer, &m_taxRate, &m_quickCash};
    for (int i = 0; i < values.size(); ++i)
        if (fieldText(*fills[i]) == fills[i]->filled)
            fillField(*fills[i], values[i]);
}

void PosSettingsScreen::refresh()
{
    // While saves are on their way the screen shows its own newer record; the last one ends
    // with a refresh.
    if (m_writing)
        return;
    m_record = posSettingsProvider().state();
    for (const auto& [toggle, field] : std::as_const(m_switches))
        toggle->setChecked(m_record.*field);
    // A code the box does not offer gives index -1, which leaves the box with no entry selected;
    // the record keeps its code until the user picks another.
    for (const auto& [box, field] : std::as_const(m_dropDowns))
        box->setCurrentIndex(box->findData(m_record.*field));
    fillUneditedFields(m_record);
}

void PosSettingsScreen::saveTextFields()
{
    if (!m_taxRate.field->validate()) {
        SnackBar::show(this, m_taxRate.field->error(), SnackKind::error, std::chrono::seconds(4), IconKind::warning);
        m_taxRate.field->lineEdit()->setFocus();
        return;
    }
    // Starting from m_record keeps the switch and drop-down changes whose saves have not finished.
    PosSettingsModel record = m_record;
    // A text that cannot be read as amounts leaves the presets unchanged; once the save is stored,
    // the field goes back to showing those presets if it has not been edited since.
    if (const std::optional<QString> presets = pos_settings_entries::readQuickCash(fieldText(m_quickCash)))
        record.quickCashPresetsJson = *presets;
    // A cleared note is stored as an empty text, not as a missing value.
    record.receiptHeaderNote = fieldText(m_header).trimmed();
    record.receiptFooterNote = fieldText(m_footer).trimmed();
    if (const std::optional<double> rate = pos_settings_entries::readTaxRate(fieldText(m_taxRate)))
        record.defaultTaxRate = *rate;
    // Kept untrimmed, because writePending() compares them with what the fields show. They are set
    // before updateSettings(), since writePending() may start inside that call.
    m_sentTexts = QStringList{fieldText(m_header), fieldText(m_footer), fieldText(m_taxRate), fieldText(m_quickCash)};
    updateSettings(std::move(record), true);
}

void PosSettingsScreen::updateSettings(PosSettingsModel record, bool fromSave)
{
    // The screen's record moves ahead at once, so the next change builds on this one. m_pending
    // holds a single record: if A is being saved and B and then C arrive, C replaces B, and
    // nothing is lost because C was made from B.
    m_record = record;
    m_pending = std::move(record);
    // Once set, the flag stays until the loop takes the record, so a switch tapped while a "Save"
    // still waits does not cost the user its confirmation.
    m_pendingFromSave = m_pendingFromSave || fromSave;
    if (!m_writing)
        startDetached(writePending());
}

QCoro::Task<> PosSettingsScreen::writePending()
{
    // The user may leave the screen while the store is saving; after the wait no member may be
    // touched until this pointer has been checked.
    QPointer self(this);
    // Set before the first wait: it keeps updateSettings() from starting a second loop and
    // refresh() from drawing an older record over newer changes.
    m_writing = true;
    while (m_pending) {
        // The waiting record is copied out and cleared before the save, so a change made during
        // the wait lands in m_pending and gets a round of its own.
        const PosSettingsModel next = *m_pending;
        const bool fromSave = m_pendingFromSave;
        m_pending.reset();
        m_pendingFromSave = false;
        PosSettingsNotifier& store = posSettingsProvider();
        const bool saved = co_await store.saveSettings(next);
        if (!self)
            co_return;
        if (!saved) {
            // What was changed after this save rests on it: the screen goes back to what is
            // stored, keeping the text fields as typed.
            m_pending.reset();
            m_pendingFromSave = false;
            m_sentTexts.reset();
            SnackBar::show(this, translate(store.lastError()), SnackKind::error, std::chrono::seconds(4), IconKind::warning);
            break;
        }
        if (fromSave) {
            // The fields still showing what was sent now show what was stored ("17.5" for " 17.5 ").
            const QStringList stored = fieldValues(store.state());
            FieldFill* fills[] = {&m_header, &m_footer, &m_taxRate, &m_quickCash};
            // With no sent texts the list is empty and the loop below touches no field.
            const QStringList sent = m_sentTexts.value_or(QStringList{});
            m_sentTexts.reset();
            for (int i = 0; i < sent.size() && i < stored.size(); ++i)
                if (fieldText(*fills[i]) == sent[i])
                    fillField(*fills[i], stored[i]);
            SnackBar::show(this, translate(QStringLiteral("POS & Receipt settings synced across all devices!")), SnackKind::success,
                           std::chrono::seconds(4));
        }
    }
    // Cleared before refresh(), which returns at once while it is set. After a failed save this
    // refresh puts the switches and drop-downs back to the stored values.
    m_writing = false;
    refresh();
}

} // namespace tv

#include "moc_pos_settings_screen.cpp"
