/*
 * Takes a new four-digit PIN twice, saves it through the auth store and moves on to the next page.
 * proceed() handles the button and Enter and acts by m_stage: it checks the current PIN, keeps the
 * first entry in m_firstPin, or compares the second with it. If the store wants the current PIN
 * only when saving, the chosen PIN waits in m_chosenPin and is saved after that check. refresh()
 * derives the texts, buttons and locks from m_stage, m_saving and the field.
 */
#include "pin_setup_screen.h"

#include "core/providers/business_list.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "core/widgets/toggle_switch.h"
#include "features/auth/state/auth_notifier.h"
#include "features/auth/widgets/forgot_pin_sheet.h"
#include "features/auth/widgets/pin_code_field.h"
#include "l10n/translate.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

namespace tv {

namespace {
constexpr int kPinSetupColumnWidth = 420;
// Side of the badge in pixels. restyle() rounds the corners by half of it, 36, which makes a
// circle.
constexpr int kBadge = 72;

} // namespace

PinSetupScreen::PinSetupScreen(bool isReset, const QString& email, QWidget* parent) : QWidget(parent), m_isReset(isReset)
{
    setObjectName("PinSetupScreen");
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);

    auto* bar = new AppBar(m_isReset ? translate(QStringLiteral("Reset Security PIN")) : translate(QStringLiteral("Security Lock Setup")), this);
    // Only saving the PIN leads on from here.
    bar->setBackVisible(false);
    bar->titleLabel()->setObjectName("pinScreenTitle");

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    m_badge = new QLabel(column);
    m_badge->setObjectName("pinBadge");
    m_badge->setFixedSize(kBadge, kBadge);
    m_badge->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_badge, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    m_stageTitle = textLabel(QString(), "displayMedium", column, Qt::AlignHCenter);
    m_stageTitle->setObjectName("pinStageTitle");
    m_stageHint = textLabel(QString(), "bodyMedium", column, Qt::AlignHCenter);
    m_stageHint->setObjectName("pinStageHint");
    layout->addWidget(m_stageTitle);
    layout->addWidget(m_stageHint);
    // A blank address gets no label, so no empty line is left in the column.
    if (!email.trimmed().isEmpty()) {
        auto* account = textLabel(email.trimmed(), "bodyMedium", column, Qt::AlignHCenter);
        account->setObjectName("pinAccount");
        layout->addWidget(account);
    }
    layout->addSpacing(10);

    auto* card = new QFrame(column);
    card->setObjectName("pinCard");
    card->setProperty("tvRole", "card");
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(18, 24, 18, 18);
    cardColumn->setSpacing(16);
    m_pin = new PinCodeField({.length = 4, .shape = PinCodeField::CellShape::circle, .cellSize = 54, .gap = 18}, card);
    cardColumn->addWidget(m_pin, 0, Qt::AlignHCenter);

    auto* biometricRow = new QFrame(card);
    biometricRow->setObjectName("biometricRow");
    auto* row = new QHBoxLayout(biometricRow);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* fingerprint = new QLabel(biometricRow);
    fingerprint->setObjectName("biometricIcon");
    fingerprint->setFixedSize(24, 24);
    auto* biometricText = new QVBoxLayout;
    biometricText->setSpacing(2);
    auto* biometricTitle = textLabel(translate(QStringLiteral("Biometric Authentication")), "bodyLarge", biometricRow);
    biometricTitle->setObjectName("biometricTitle");
    auto* biometricHint = textLabel(translate(QStringLiteral("Enable Fingerprint login fallback")), "bodyMedium", biometricRow);
    biometricHint->setObjectName("biometricHint");
    biometricText->addWidget(biometricTitle);
    biometricText->addWidget(biometricHint);
    m_biometric = new ToggleSwitch(biometricRow);
    m_biometric->setObjectName("biometricSwitch");
    m_biometric->setAccessibleName(translate(QStringLiteral("biometric authentication")));
    row->addWidget(fingerprint);
    row->addLayout(biometricText, 1);
    row->addWidget(m_biometric);
    cardColumn->addWidget(biometricRow);
    // Offered only once this PC is known to have a biometric prompt.
    biometricRow->hide();

    m_continue = new KitButton(QString(), ButtonKind::filled, card);
    m_continue->setObjectName("pinContinue");
    m_continue->setMinimumHeight(48);
    cardColumn->addWidget(m_continue);
    layout->addWidget(card);
    m_backToSetup = new KitButton(translate(QStringLiteral("Back to Setup")), ButtonKind::text, column);
    m_backToSetup->setObjectName("pinBackToSetup");
    layout->addWidget(m_backToSetup, 0, Qt::AlignHCenter);
    // Instead of the current PIN: a fresh code to the account's address (the recovery sheet).
    m_useCode = new KitButton(translate(QStringLiteral("Forgot current PIN? Use an e-mail code")), ButtonKind::text, column);
    m_useCode->setObjectName("pinUseEmailCode");
    layout->addWidget(m_useCode, 0, Qt::AlignHCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(bar);
    outer->addWidget(scrollColumn(column, {.maxWidth = kPinSetupColumnWidth, .margins = {24, 28, 24, 28}}), 1);

    connect(m_pin, &PinCodeField::pinChanged, this, [this] { refresh(); });
    // Enter follows the button's state, so an incomplete PIN goes nowhere. proceed() repeats the
    // test and also checks m_saving.
    connect(m_pin, &PinCodeField::submitted, this, [this] {
        if (m_continue->isEnabled())
            proceed();
    });
    connect(m_continue, &QPushButton::clicked, this, &PinSetupScreen::proceed);
    connect(m_backToSetup, &QPushButton::clicked, this, &PinSetupScreen::restart);
    connect(m_useCode, &QPushButton::clicked, this, [this] { ForgotPinSheet::open(this, ForgotPinSheet::Variant::unlock); });
    // The stage is settled before restyle() and refresh(), because the badge's icon, the texts and
    // the visible buttons depend on it.
    if (needsCurrentPin())
        m_stage = Stage::current;
    setFocusProxy(m_pin);
    m_pin->setFocus();
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
    refresh();
    // Started last: a QCoro task runs at once until it first has to wait, and offerBiometrics()
    // finds its row by name, so the row must already be inside this screen.
    startDetached(offerBiometrics());
}

QCoro::Task<> PinSetupScreen::offerBiometrics()
{
    QPointer self(this);
    const bool available = co_await authProvider().checkBiometricAvailable();
    if (!self)
        co_return;
    // Without a biometric prompt the row stays hidden and the switch is turned off, so a later
    // save does not try to enable it.
    findChild<QFrame*>("biometricRow")->setVisible(available);
    if (!available)
        m_biometric->setChecked(false);
}

void PinSetupScreen::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    QColor halo = c.primary;
    halo.setAlphaF(0.14);
    setStyleSheet(QStringLiteral("QLabel#pinBadge { background: rgba(%1, %2, %3, %4); border-radius: %5px; }"
                                 "QFrame#biometricRow { background: %6; border: 1px solid %7; border-radius: 14px; }"
                                 "QLabel#biometricTitle { font-weight: 600; }")
                      .arg(halo.red())
                      .arg(halo.green())
                      .arg(halo.blue())
                      .arg(halo.alphaF())
                      .arg(kBadge / 2)
                      .arg(c.fieldFill.name(), c.fieldBorder.name()));
    // The badge is a picture painted in the primary colour, which a style sheet cannot recolour,
    // so it is made anew. The same goes for the fingerprint icon.
    refreshBadge();
    findChild<QLabel*>("biometricIcon")->setPixmap(makeIcon(IconKind::fingerprint, c.primary, 24).pixmap(24, 24));
}

void PinSetupScreen::refreshBadge()
{
    // A lock while the PIN is chosen, a shield with its tick once it is being confirmed.
    const IconKind icon = m_stage == Stage::confirm ? IconKind::shield : IconKind::lock;
    m_badge->setPixmap(makeIcon(icon, KitTheme::colors().primary, 36).pixmap(36, 36));
    m_badge->setProperty("tvIcon", m_stage == Stage::confirm ? "shield" : "lock");
}

bool PinSetupScreen::needsCurrentPin()
{
    // Without a signed-in user there is no current PIN to ask for: saving simply fails.
    const auto& auth = authProvider();
    // True only for a signed-in user whom the store does not let change the PIN at this moment.
    // The answer can change while the page is open, so it is asked for again at a restart, before
    // a save and after a failed one, and is not stored.
    return auth.state().currentUser.has_value() && !auth.mayChangePin();
}

// Sets the whole page from the present state, so callers change m_stage, m_chosenPin or m_saving
// first and then call this. It also runs on each change of the PIN field, to keep the continue
// button in step with it.
void PinSetupScreen::refresh()
{
    const bool confirming = m_stage == Stage::confirm;
    const bool current = m_stage == Stage::current;
    if (current) {
        m_stageTitle->setText(translate(QStringLiteral("Enter Current PIN")));
        // m_chosenPin tells the two ways into this stage apart: with a value, a new PIN has been
        // picked and waits to be saved; without one, the user has yet to choose.
        m_stageHint->setText(m_chosenPin ? translate(QStringLiteral("Enter your current 4-digit PIN to save the new one"))
                                         : translate(QStringLiteral("Enter your current 4-digit PIN to change it")));
    } else {
        m_stageTitle->setText(confirming ? translate(QStringLiteral("Confirm Security PIN")) : translate(QStringLiteral("Create Access PIN")));
        m_stageHint->setText(confirming ? translate(QStringLiteral("Re-enter your 4-digit PIN to secure your ledger book"))
                                        : translate(QStringLiteral("Set up a quick 4-digit security PIN to prevent unauthorized ledger access")));
    }
    refreshBadge();
    if (current)
        m_continue->setText(translate(QStringLiteral("VERIFY CURRENT PIN")));
    else
        m_continue->setText(confirming ? translate(QStringLiteral("CONFIRM LOCK PIN")) : translate(QStringLiteral("CONTINUE")));
    m_backToSetup->setVisible(confirming);
    m_useCode->setVisible(current);
    m_useCode->setEnabled(!m_saving);
    // During a save only setBusy() acts on the button. Afterwards the completeness test comes
    // second, so it has the last word on whether the button is enabled.
    m_continue->setBusy(m_saving);
    if (!m_saving)
        m_continue->setEnabled(m_pin->isComplete());
    m_backToSetup->setEnabled(!m_saving);
    m_biometric->setEnabled(!m_saving);
    m_pin->setEnabled(!m_saving);
}

void PinSetupScreen::setSaving(bool saving)
{
    m_saving = saving;
    refresh();
}

void PinSetupScreen::restart()
{
    // Asked anew, because the permission to change the PIN may have ended since the page opened.
    // The user then begins with the current PIN again.
    m_stage = needsCurrentPin() ? Stage::current : Stage::create;
    // Both remembered PINs are dropped, so nothing from the abandoned attempt can be saved or
    // matched later.
    m_chosenPin.reset();
    m_firstPin.clear();
    m_pin->clear();
    m_pin->setFocus();
    refresh();
}

// Moves one stage on for each complete entry. With 1234 as the first entry, a second 1234 starts
// the save, while 1243 shows an error and goes back to the beginning.
void PinSetupScreen::proceed()
{
    if (m_saving || !m_pin->isComplete())
        return;
    if (m_stage == Stage::current) {
        startDetached(checkCurrentPin(m_pin->pin()));
        return;
    }
    if (m_stage == Stage::create) {
        // Read before clear() empties the field for the second entry.
        m_firstPin = m_pin->pin();
        m_stage = Stage::confirm;
        m_pin->clear();
        m_pin->setFocus();
        refresh();
        SnackBar::show(this, translate(QStringLiteral("Please re-enter your PIN to confirm.")), SnackKind::info, std::chrono::seconds(2));
        return;
    }
    const QString pin = m_pin->pin();
    if (pin != m_firstPin) {
        SnackBar::show(this, translate(QStringLiteral("PINs do not match. Please try again.")), SnackKind::error, std::chrono::seconds(4), IconKind::warning);
        restart();
        return;
    }
    startDetached(savePinAndProceed(pin));
}

// Called with a PIN that has been entered twice already. m_firstPin is left as it is, so if the
// later save fails on the confirm stage, typing the same PIN again still matches.
void PinSetupScreen::askCurrentPin(std::optional<QString> chosen)
{
    m_chosenPin = std::move(chosen);
    m_stage = Stage::current;
    m_pin->clear();
    m_pin->setFocus();
    refresh();
    SnackBar::show(this, translate(QStringLiteral("Please enter your current PIN first.")), SnackKind::info, std::chrono::seconds(3));
}

QCoro::Task<> PinSetupScreen::checkCurrentPin(QString pin)
{
    // Turns null if the screen is deleted during the wait, and is tested before any member is used
    // again.
    QPointer self(this);
    setSaving(true);
    auto& auth = authProvider();
    const bool confirmed = co_await auth.confirmCurrentPin(pin);
    if (!self)
        co_return;
    // The field is disabled while saving, and Qt gives no focus to a disabled widget, so saving
    // has to end before setFocus().
    setSaving(false);
    m_pin->clear();
    m_pin->setFocus();
    if (!confirmed) {
        // The store's own reason is preferred; the general text is used only when there is none.
        const QString why = auth.state().errorMessage.value_or(QString());
        SnackBar::show(this, why.isEmpty() ? translate(QStringLiteral("Incorrect PIN. Access Denied.")) : why, SnackKind::error,
                       std::chrono::seconds(4), IconKind::warning);
        co_return;
    }
    if (m_chosenPin) {
        // Copied out before the reset, since savePinAndProceed() may fill m_chosenPin again
        // through askCurrentPin(). The stage goes straight to confirm, because this PIN was
        // entered twice before the current one was asked for.
        const QString chosen = *m_chosenPin;
        m_chosenPin.reset();
        m_stage = Stage::confirm;
        refresh();
        co_await savePinAndProceed(chosen);
        co_return;
    }
    // No new PIN had been chosen, so the checked current PIN only opens the way to the first
    // entry.
    m_stage = Stage::create;
    refresh();
}

// The PIN is taken by value, so the coroutine keeps its own copy while it waits, even when the
// field or m_chosenPin is emptied.
QCoro::Task<> PinSetupScreen::savePinAndProceed(QString pin)
{
    QPointer self(this);
    // The while after unlocking may have passed as the PIN was chosen: asked for, not failed.
    if (needsCurrentPin()) {
        askCurrentPin(pin);
        co_return;
    }
    setSaving(true);
    auto& auth = authProvider();
    const bool saved = co_await auth.setupPin(pin);
    if (!self)
        co_return;
    if (!saved) {
        // Saving ends first, so that the field can take the focus in askCurrentPin(). The
        // permission may also have ended during the save itself, hence the second test. After
        // another kind of failure the page stays on the confirm stage, where a complete matching
        // entry can be sent again.
        setSaving(false);
        if (needsCurrentPin()) {
            askCurrentPin(pin);
            co_return;
        }
        SnackBar::show(this, translate(QStringLiteral("Failed to save security PIN.")), SnackKind::error, std::chrono::seconds(4), IconKind::warning);
        co_return;
    }
    // isVisibleTo() tells whether the switch would show if this screen did, so a hidden row rules
    // it out even while the screen itself is not on view.
    if (m_biometric->isChecked() && m_biometric->isVisibleTo(this)) {
        co_await authProvider().toggleBiometric();
        if (!self)
            co_return;
    }

    // A reset counts as having a business and skips the query. For a first PIN the value stays
    // false if the query throws, and the user is taken to the page for adding a business.
    bool hasBusiness = m_isReset;
    if (!m_isReset) {
        // Whether this owner already has a business of their own decides where setup ends; any
        // failure here only means we could not tell.
        try {
            hasBusiness = co_await businessListProvider().ownerHasOwnBusiness();
        } catch (...) {
        }
        if (!self)
            co_return;
    }

    // The page is unlocked and the message shown before the route changes, so no member is needed
    // after go().
    setSaving(false);
    SnackBar::show(this, m_isReset ? translate(QStringLiteral("PIN reset successfully!")) : translate(QStringLiteral("Security PIN created successfully!")),
                   SnackKind::success, std::chrono::seconds(4), IconKind::check);
    auto& router = routerProvider();
    if (m_isReset || hasBusiness)
        router.go(QStringLiteral("/dashboard"));
    else
        router.go(QStringLiteral("/add-business"), QVariantMap{{QStringLiteral("isFirstBusiness"), true}});
}

} // namespace tv

#include "moc_pin_setup_screen.cpp"
