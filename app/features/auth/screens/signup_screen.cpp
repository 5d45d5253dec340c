/*
 * Builds the registration form and runs its submission. The constructor lays out the fields, gives
 * each one its rule, and routes both the button and Enter to the signup() coroutine. That
 * coroutine validates, switches the busy state on, passes the trimmed texts and the picked photo
 * to the auth provider, and then shows a refusal or moves on to the code page. Picking a photo is
 * a second coroutine, which fills m_photo for a later signup(). The page can be destroyed while
 * either one waits, so both check a guarded pointer before they touch a member again.
 */
#include "signup_screen.h"

#include "core/providers/business_list.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/avatar_picker.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icon_badge.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/auth/services/auth_form_validator.h"
#include "features/auth/services/cnic_formatter.h"
#include "features/auth/services/mobile_formatter.h"
#include "features/auth/services/screen_message.h"
#include "features/auth/state/auth_notifier.h"
#include "features/auth/widgets/busy_overlay.h"
#include "features/auth/widgets/link_button.h"
#include "features/auth/widgets/profile_picture_sheet.h"
#include "features/auth/widgets/sign_out_flow.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

using namespace std::chrono_literals;

namespace {
// Used twice, for the column's own maximum and for the scroll area around it; the two have to
// agree.
constexpr int kSignupColumnWidth = 520;
constexpr int kNameLimit = 60;
constexpr int kAddressLimit = 160;

// Each field's icon keeps its own colour, so the form reads at a glance.
const QColor kNameTint(0x5F, 0x5A, 0xF6);
const QColor kEmailTint(0xF5, 0x9E, 0x0B);
const QColor kMobileTint(0x10, 0xB9, 0x81);
const QColor kCnicTint(0x8B, 0x5C, 0xF6);
const QColor kAddressTint(0x0E, 0xA5, 0xE9);
} // namespace

SignupScreen::SignupScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("SignupScreen");
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);

    // Created without a parent; it is handed to scrollColumn() at the end of the layout work.
    auto* column = new QWidget;
    column->setMaximumWidth(kSignupColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* back = new QToolButton(column);
    back->setObjectName("backToLogin");
    back->setToolTip(translate(QStringLiteral("Back")));
    back->setIconSize(QSize(22, 22));
    back->setCursor(Qt::PointingHandCursor);
    layout->addWidget(back, 0, Qt::AlignLeading);
    layout->addSpacing(8);

    auto* card = new QFrame(column);
    // restyle() looks the card up by this name, so the name has to change in both places or not at
    // all.
    card->setObjectName("signupCard");
    card->setProperty("tvRole", "card");
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 6);
    // The card owns the effect from here on. Its colour is left to restyle(), because it depends
    // on the theme.
    card->setGraphicsEffect(shadow);
    layout->addWidget(card);
    auto* form = new QVBoxLayout(card);
    form->setContentsMargins(22, 22, 22, 22);
    form->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new IconBadge(IconKind::personAdd, 48, 12, card));
    auto* headings = new QVBoxLayout;
    headings->setSpacing(2);
    auto* title = textLabel(translate(QStringLiteral("Create Profile")), "title", card);
    title->setObjectName("cardTitle");
    headings->addWidget(title);
    headings->addWidget(textLabel(translate(QStringLiteral("Register a secure ledger account")), "bodyMedium", card));
    header->addLayout(headings, 1);
    form->addLayout(header);
    auto* divider = new QFrame(card);
    divider->setObjectName("cardDivider");
    divider->setFixedHeight(1);
    form->addWidget(divider);

    m_avatar = new AvatarPicker({.fallbackIcon = IconKind::person, .radius = 46}, card);
    m_avatar->setObjectName("profilePhoto");
    m_avatar->setAvatarClickable(true);
    form->addWidget(m_avatar, 0, Qt::AlignHCenter);
    auto* photoCaption = textLabel(translate(QStringLiteral("Profile & Default Business Picture (Optional)")), "bodyMedium", card, Qt::AlignHCenter);
    photoCaption->setObjectName("photoCaption");
    form->addWidget(photoCaption);
    form->addSpacing(4);

    m_name = new LabeledField(
        {.label = translate(QStringLiteral("Full Name")), .icon = IconKind::person, .maxLength = kNameLimit, .showCounter = true, .iconColor = kNameTint},
        card);
    m_name->setObjectName("fullNameField");
    m_email = new LabeledField({.label = translate(QStringLiteral("Email Address")), .icon = IconKind::email, .iconColor = kEmailTint}, card);
    m_email->setObjectName("emailField");
    // Input method hints only steer an on-screen keyboard; the field's rule is what judges the
    // text.
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_mobile = new LabeledField({.label = translate(QStringLiteral("Mobile Number")),
                                 .hint = QStringLiteral("300-1234567"),
                                 .icon = IconKind::phone,
                                 .prefix = MobileFormatter::kCountryPrefix,
                                 .iconColor = kMobileTint},
                                card);
    m_mobile->setObjectName("mobileField");
    // The formatter works on the old and the new text of an edit, which lets it refuse one by
    // giving the old text back.
    m_mobile->setFormatter(&MobileFormatter::formatEditUpdate);
    m_mobile->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_cnic = new LabeledField({.label = translate(QStringLiteral("CNIC / ID Card Number")),
                               .hint = translate(QStringLiteral("xxxxx-xxxxxxx-x")),
                               .icon = IconKind::idCard,
                               .iconColor = kCnicTint},
                              card);
    m_cnic->setObjectName("cnicField");
    m_cnic->setFormatter(&CnicFormatter::formatEditUpdate);
    m_cnic->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_address = new LabeledField({.label = translate(QStringLiteral("Business / Home Address")),
                                  .icon = IconKind::location,
                                  .maxLength = kAddressLimit,
                                  .showCounter = true,
                                  .maxLines = 2,
                                  .iconColor = kAddressTint},
                                 card);
    m_address->setObjectName("addressField");
    // Pairs each field with a plain function pointer to its rule. The loop below also adds the
    // fields to the form, so the order here is the order on screen; validate() lists the same
    // order to find the topmost wrong field.
    const std::pair<LabeledField*, AuthFormValidator::Message (*)(const QString&)> rules[] = {
        {m_name, &AuthFormValidator::fullName},       {m_email, &AuthFormValidator::email},
        {m_mobile, &AuthFormValidator::signupMobile}, {m_cnic, &AuthFormValidator::cnic},
        {m_address, &AuthFormValidator::address},
    };
    for (const auto& [field, rule] : rules) {
        field->setRule(rule);
        // Enter in any one-line field sends the form, as the button does.
        field->setSubmitOnEnter(true);
        // Nothing awaits the task, so it is started detached. A second Enter during a registration
        // is harmless, as signup() returns at once while busy.
        connect(field, &LabeledField::submitted, this, [this] { startDetached(signup()); });
        form->addWidget(field);
    }
    form->addSpacing(6);

    m_register = new KitButton(translate(QStringLiteral("REGISTER PROFILE")), ButtonKind::filled, card);
    m_register->setObjectName("registerProfileButton");
    form->addWidget(m_register);

    layout->addSpacing(18);
    // Yields two widgets: the whole line for the layout, and the link within it for the click
    // connection. The first text ends in a blank, which separates it from the link.
    const auto [loginLine, login] = sentenceWithLink(translate(QStringLiteral("Already have a ledger account? ")), translate(QStringLiteral("Secure Login")), column);
    login->setObjectName("secureLoginLink");
    layout->addWidget(loginLine);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollColumn(column, {.maxWidth = kSignupColumnWidth, .margins = {16, 16, 16, 28}}));

    // A child of the page itself and part of no layout. It is created after the form, so it stacks
    // above it.
    m_overlay = new BusyOverlay(QStringLiteral("Signing In..."), QStringLiteral("Verifying account & loading your ledger..."), this);

    connect(back, &QToolButton::clicked, this, [] { routerProvider().go(QStringLiteral("/login")); });
    connect(login, &QPushButton::clicked, this, [] { routerProvider().go(QStringLiteral("/login")); });
    connect(m_avatar, &AvatarPicker::pickRequested, this, &SignupScreen::showImagePickerOptions);
    // Trimmed as in signup(), so the avatar carries the same name that will be registered.
    connect(m_name, &LabeledField::textChanged, this, [this](const QString& name) { m_avatar->avatar()->setName(name.trimmed()); });
    connect(m_register, &QPushButton::clicked, this, [this] { startDetached(signup()); });
    // Giving the page focus puts the cursor into the name field.
    setFocusProxy(m_name);
    // Has to come after the card and the back button exist, since restyle() finds them by name.
    // This call sets the first colours; follow() repeats it for the theme.
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
}

// Applies the colours that no widget takes by itself: the card's shadow, the divider, the back
// button's hover and its arrow. It can run again at any time, because it replaces the old style
// sheet and icon rather than adding to them.
void SignupScreen::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    // The cast holds because the constructor gives this card a drop shadow and nothing here
    // replaces it.
    static_cast<QGraphicsDropShadowEffect*>(findChild<QFrame*>("signupCard")->graphicsEffect())->setColor(c.cardShadow);
    QColor hover = c.primary;
    hover.setAlphaF(0.10);
    // The placeholders are filled in order: %1 is the divider's colour, %2 to %4 are the red,
    // green and blue of the hover tint.
    setStyleSheet(QStringLiteral("QFrame#cardDivider { background: %1; border: none; }"
                                 "QToolButton#backToLogin { background: transparent; border: none; border-radius: 18px; padding: 6px; }"
                                 "QToolButton#backToLogin:hover { background: rgba(%2, %3, %4, 0.10); }")
                      .arg(c.fieldBorder.name())
                      .arg(hover.red())
                      .arg(hover.green())
                      .arg(hover.blue()));
    // The arrow points the reading direction's way back.
    findChild<QToolButton*>("backToLogin")->setIcon(makeIcon(IconKind::back, c.bodyLarge, 22, layoutDirection()));
}

// Checks all five fields even after one has failed, so every wrong field shows its message in one
// pass. If the e-mail and the CNIC are both wrong, both are marked and the e-mail gets the focus.
bool SignupScreen::validate()
{
    bool valid = true;
    LabeledField* firstWrong = nullptr;
    for (LabeledField* field : {m_name, m_email, m_mobile, m_cnic, m_address}) {
        // The field's validate() has to stay on the left of the &&. With the operands swapped, the
        // fields after the first wrong one would be skipped and show no message.
        if (!field->validate() && !firstWrong)
            firstWrong = field;
    }
    valid = !firstWrong;
    // The first field to mend takes the keys, so the owner types the fix at once.
    if (firstWrong)
        firstWrong->setFocus();
    return valid;
}

void SignupScreen::showImagePickerOptions()
{
    // No new photo may be chosen once a registration is under way.
    if (m_busy)
        return;
    auto* sheet = ProfilePictureSheet::open(this);
    connect(sheet, &ProfilePictureSheet::sourceChosen, this, [this](bool preferCamera) { startDetached(pickImage(preferCamera)); });
}

// Waits for the provider's pick, then stores the bytes and shows them on the avatar. Nothing is
// sent from here; the photo goes out with the next signup().
QCoro::Task<> SignupScreen::pickImage(bool preferCamera)
{
    // Becomes null when the page is destroyed. It lives in the coroutine's own frame, so it can
    // still be read after the wait, when the page's members may be gone.
    QPointer self(this);
    const PicturePick pick = co_await authProvider().pickProfilePicture(preferCamera);
    if (!self)
        co_return;
    if (pick.outcome == PicturePick::Outcome::unsupported)
        SnackBar::show(this, translate(QStringLiteral("Unsupported image format. Please choose JPG or PNG.")), SnackKind::error, 4s, IconKind::warning);
    if (pick.outcome == PicturePick::Outcome::failed)
        SnackBar::show(this, translate(QStringLiteral("Failed to capture/pick image.")), SnackKind::error, 4s, IconKind::warning);
    // Without a picture the earlier photo and avatar stay as they were, so a failed second try
    // does not lose the first choice.
    if (!pick.picked())
        co_return;
    // Keeps the bytes for signup(); the avatar is then fed from the same copy, so what is shown is
    // what gets registered.
    m_photo = pick.bytes;
    m_avatar->avatar()->setBytes(*m_photo);
}

// Moves the flag, the button and the overlay together. The flag is what signup() and
// showImagePickerOptions() test, so the busy state should be changed only through here.
void SignupScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_register->setBusy(busy);
    m_overlay->setActive(busy);
}

// Sends the form once. The checks and the reading of the fields happen before the first wait;
// everything after it depends on the page still being there.
QCoro::Task<> SignupScreen::signup()
{
    // The busy test comes first, so a repeated submission neither validates again nor moves the
    // focus.
    if (m_busy || !validate())
        co_return;
    QPointer self(this);
    // Set before the coroutine first suspends; a click that arrives during the wait therefore
    // finds the flag already up.
    setBusy(true);
    // Kept as a separate copy because the profile is moved away below, while the code page still
    // needs the address after the wait.
    const QString email = m_email->text().trimmed();
    // The mobile number is converted to its stored form, so "300-1234567" becomes "+923001234567".
    // The CNIC is only trimmed and keeps its dashes.
    UserProfile pending{.fullName = m_name->text().trimmed(),
                        .mobileNumber = MobileFormatter::internationalNumber(m_mobile->text()),
                        .cnic = m_cnic->text().trimmed(),
                        .address = m_address->text().trimmed(),
                        .email = email};
    auto& auth = authProvider();
    // Handed to registerOwner() as the means to ask the owner before this PC's earlier data is
    // given up.
    AuthNotifier::DiscardConfirm confirm = discardAsker(this, QStringLiteral("Registering a new account"), QStringLiteral("Register Anyway"));
    const AuthNotifier::SignupStep step = co_await auth.registerOwner(std::move(pending), m_photo, confirm);
    if (!self)
        co_return;
    // Cleared before the outcome is looked at, so the form can be used again after a refusal as
    // well.
    setBusy(false);
    // The reason is read from the provider's state, not from the returned step, and is reworded
    // because the store may phrase it in another language.
    if (step == AuthNotifier::SignupStep::refused) {
        SnackBar::show(this, inScreenLanguage(authProvider().state().errorMessage.value_or(QString())), SnackKind::errorDark, 4s,
                       IconKind::warning);
        co_return;
    }
    // Any step other than refused or codeSent leaves the filled form on screen without a message.
    if (step == AuthNotifier::SignupStep::codeSent)
        routerProvider().go(QStringLiteral("/verify-email-otp"), QVariantMap{{QStringLiteral("email"), email}, {QStringLiteral("isSignup"), true}});
}

} // namespace tv

#include "moc_signup_screen.cpp"
