/*
 * Builds the widgets for both states of the connection at once and lets showAccount choose between
 * them. The constructor makes the header, the account row and the connect prompt, then calls
 * showAccount itself to reach a valid first state. Later calls pass the account, if there is one,
 * with the connecting and enabled flags, and every visible difference follows from these three.
 * Button clicks are passed on as signals; the card does not sign in or out and does not change its
 * own state on a click.
 */
#include "google_drive_card.h"

#include "google_drive_logo.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "backup_colors.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

// What the avatar shows without a photo: the first character of the name, else of the e-mail.
QString avatarName(const DesktopGoogleSignInAccount& account)
{
    // A missing name and one of blanks only both end up empty here, so either falls back to the
    // e-mail.
    const QString name = account.displayName.value_or(QString()).trimmed();
    return name.isEmpty() ? account.email.trimmed() : name;
}

} // namespace

// The account row and the prompt are plain container widgets, so showAccount can switch each with
// one setVisible and their children follow.
GoogleDriveCard::GoogleDriveCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("googleDriveCard");
    setProperty("tvRole", "card");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new GoogleDriveLogo(this), 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = textLabel(translate(QStringLiteral("Google Drive")), "bodyLarge", this);
    title->setObjectName("googleDriveTitle");
    QFont bold = title->font();
    bold.setPixelSize(16);
    bold.setWeight(QFont::Bold);
    title->setFont(bold);
    titles->addWidget(title);
    auto* state = new QHBoxLayout;
    state->setSpacing(4);
    m_stateMark = new QLabel(this);
    m_stateMark->setPixmap(makeIcon(IconKind::check, backup_colors::green(), 14).pixmap(14, 14));
    m_stateMark->setFixedSize(14, 14);
    m_stateText = new QLabel(this);
    m_stateText->setObjectName("googleDriveState");
    QFont small = m_stateText->font();
    small.setPixelSize(11);
    small.setWeight(QFont::Bold);
    m_stateText->setFont(small);
    state->addWidget(m_stateMark);
    state->addWidget(m_stateText, 1);
    titles->addLayout(state);
    header->addLayout(titles, 1);
    m_disconnect = new QToolButton(this);
    m_disconnect->setObjectName("googleDriveDisconnect");
    m_disconnect->setText(translate(QStringLiteral("Disconnect")));
    m_disconnect->setCursor(Qt::PointingHandCursor);
    // The disabled text is the same red at 0.45 opacity. It needs its own rule because the colour
    // set for the button would otherwise hold for the disabled state too.
    m_disconnect->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: %2; border: none; border-radius: 12px;"
                                               " padding: 4px 12px; font-size: 12px; font-weight: 700; }"
                                               "QToolButton:disabled { color: %3; }")
                                    .arg(backup_colors::red().name(), KitTheme::rgba(backup_colors::red(), 0.12), KitTheme::rgba(backup_colors::red(), 0.45)));
    // Connected signal to signal: the button's checked flag is dropped and the owner hears only
    // the request.
    connect(m_disconnect, &QToolButton::clicked, this, &GoogleDriveCard::disconnectRequested);
    header->addWidget(m_disconnect, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* divider = new QFrame(this);
    divider->setObjectName("googleDriveDivider");
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(KitTheme::colors().fieldBorder.name()));
    column->addWidget(divider);

    m_accountRow = new QWidget(this);
    m_accountRow->setObjectName("googleAccountRow");
    auto* account = new QHBoxLayout(m_accountRow);
    account->setContentsMargins(0, 0, 0, 0);
    account->setSpacing(12);
    EntityAvatar::Params look;
    look.radius = 20;
    look.backgroundColor = backup_colors::blue();
    look.foregroundColor = QColor(Qt::white);
    m_avatar = new EntityAvatar(look, m_accountRow);
    m_avatar->setObjectName("googleAccountAvatar");
    account->addWidget(m_avatar, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_name = textLabel(QString(), "bodyLarge", m_accountRow);
    m_name->setObjectName("googleAccountName");
    // The name comes from the account, so it is shown as plain text: a label left to detect the
    // format could take a name with tags in it for markup. The e-mail below gets the same.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setProperty("tvData", true);
    m_email = textLabel(QString(), "bodyMedium", m_accountRow);
    m_email->setObjectName("googleAccountEmail");
    m_email->setTextFormat(Qt::PlainText);
    m_email->setProperty("tvData", true);
    names->addWidget(m_name);
    names->addWidget(m_email);
    account->addLayout(names, 1);
    // A child of the account row, so it disappears with the row and needs no setVisible of its
    // own.
    m_refresh = new QToolButton(m_accountRow);
    m_refresh->setObjectName("googleAccountRefresh");
    m_refresh->setIcon(makeIcon(IconKind::refresh, KitTheme::colors().primary, 22));
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setAutoRaise(true);
    m_refresh->setCursor(Qt::PointingHandCursor);
    m_refresh->setToolTip(translate(QStringLiteral("Refresh Backups")));
    // The button has no text, so a screen reader gets the translated tooltip as its name.
    m_refresh->setAccessibleName(m_refresh->toolTip());
    connect(m_refresh, &QToolButton::clicked, this, &GoogleDriveCard::refreshRequested);
    account->addWidget(m_refresh, 0, Qt::AlignVCenter);
    column->addWidget(m_accountRow);

    m_prompt = new QWidget(this);
    m_prompt->setObjectName("googleConnectPrompt");
    auto* prompt = new QVBoxLayout(m_prompt);
    prompt->setContentsMargins(0, 0, 0, 0);
    prompt->setSpacing(12);
    QLabel* ask = textLabel(translate(QStringLiteral("Connect your Google Account to make your data safe and secure with Google Drive.")),
                            "bodyMedium", m_prompt);
    ask->setObjectName("googleConnectText");
    prompt->addWidget(ask);
    m_connect = new KitButton(translate(QStringLiteral("Connect Google Drive")), ButtonKind::filled, IconKind::cloud, m_prompt);
    m_connect->setObjectName("googleConnectButton");
    m_connect->setBusyShowsText(true);
    connect(m_connect, &QPushButton::clicked, this, &GoogleDriveCard::connectRequested);
    prompt->addWidget(m_connect);
    column->addWidget(m_prompt);

    // Has to stay last, because showAccount uses the widgets built above without checking for
    // null. It starts the card as not connected, not busy and with its actions enabled.
    showAccount(std::nullopt, false, true);
}

// Exactly one of account row and prompt is visible after each call. Every call sets the whole
// state, so the order of calls does not matter and nothing has to be reset in between.
void GoogleDriveCard::showAccount(const std::optional<DesktopGoogleSignInAccount>& account, bool connecting, bool actionsEnabled)
{
    const bool connected = account.has_value();
    m_stateMark->setVisible(connected);
    m_stateText->setText(connected ? translate(QStringLiteral("CONNECTED")) : translate(QStringLiteral("NOT CONNECTED")));
    // Set anew each time because the colour is part of the state: green when connected, red when
    // not.
    m_stateText->setStyleSheet(QStringLiteral("color: %1;").arg((connected ? backup_colors::green() : backup_colors::red()).name()));
    m_disconnect->setVisible(connected);
    m_disconnect->setEnabled(actionsEnabled);
    m_accountRow->setVisible(connected);
    m_prompt->setVisible(!connected);
    // The account may be read only in here. Without one the labels and the avatar keep their last
    // values, hidden with the row, until the next account replaces them.
    if (connected) {
        const QString name = account->displayName.value_or(QString()).trimmed();
        m_name->setText(name.isEmpty() ? translate(QStringLiteral("Google User")) : name);
        // The property is true for a name from the account and false for the translated "Google
        // User", so it has to follow the text on each call.
        m_name->setProperty("tvData", !name.isEmpty());
        m_email->setText(account->email);
        m_email->setVisible(!account->email.isEmpty());
        // The avatar has its own fallback: with a blank name the label says "Google User" while
        // the avatar is given the e-mail.
        m_avatar->setName(avatarName(*account));
        m_avatar->setPhotoUrl(account->photoUrl);
        m_refresh->setEnabled(actionsEnabled);
    }
    m_connect->setText(connecting ? translate(QStringLiteral("Connecting...")) : translate(QStringLiteral("Connect Google Drive")));
    m_connect->setBusy(connecting);
    // While connecting, the enabled state is left to setBusy. Once that is over, the button
    // follows actionsEnabled again, so it stays off if another operation is still running.
    if (!connecting)
        m_connect->setEnabled(actionsEnabled);
}

} // namespace tv

#include "moc_google_drive_card.cpp"
