/*
 * Lays out the page on which a received code is typed: badge, heading, prompt, notice, a card with
 * the code field and confirm button, and a resend line. The panel checks no code and sends none;
 * clicks leave it as the confirmRequested and resendRequested signals. Its owner answers through
 * the setters. The remaining seconds and the busy flag are stored, and refreshResend derives the
 * resend link's text, enabled state and look from both, so each setter that changes one of them
 * ends there.
 */
#include "code_entry_panel.h"

#include "core/widgets/buttons.h"
#include "core/widgets/icon_badge.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "pin_code_field.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

namespace tv {

namespace {
// Six cells still fit a phone-width card; four get the lock screens' size.
PinCodeField::Look codeLook(int length)
{
    // A length of 6 gives 44-pixel cells with gaps of 8, that is 6 * 44 + 5 * 8 = 304 pixels
    // across; a length of 4 keeps the field's default sizes.
    if (length > 4)
        return {.length = length, .showDigits = true, .cellSize = 44, .gap = 8};
    return {.length = length, .showDigits = true};
}
} // namespace

CodeEntryPanel::CodeEntryPanel(Params params, QWidget* parent) : QWidget(parent), m_params(std::move(params))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);

    m_badge = new IconBadge(m_params.icon, 76, 18, this);
    m_badge->setObjectName("codeBadge");
    m_column->addWidget(m_badge, 0, Qt::AlignHCenter);
    m_column->addSpacing(6);
    m_heading = textLabel(translate(m_params.heading), "displayMedium", this, Qt::AlignHCenter);
    m_heading->setObjectName("codeHeading");
    m_column->addWidget(m_heading);
    // Unlike the heading, the prompt is shown as given, because it may hold an address that has no
    // translation; emailPrompt and consolePrompt translate their fixed part beforehand.
    m_prompt = textLabel(m_params.prompt, "bodyMedium", this, Qt::AlignHCenter);
    m_prompt->setObjectName("codePrompt");
    m_prompt->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_column->addWidget(m_prompt);

    m_notice = textLabel(QString(), "bodyMedium", this, Qt::AlignHCenter);
    m_notice->setObjectName("codeWarning");
    m_notice->hide();
    m_column->addWidget(m_notice);
    m_column->addSpacing(8);

    auto* card = new QFrame(this);
    card->setObjectName("codeCard");
    card->setProperty("tvRole", "card");
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(20, 24, 20, 20);
    cardColumn->setSpacing(20);
    m_code = new PinCodeField(codeLook(m_params.codeLength), card);
    m_code->setAccessibleName(translate(QStringLiteral("verification code")));
    cardColumn->addWidget(m_code, 0, Qt::AlignHCenter);
    m_confirm = new KitButton(translate(m_params.confirmText), ButtonKind::filled, card);
    m_confirm->setObjectName("codeConfirm");
    m_confirm->setMinimumHeight(48);
    cardColumn->addWidget(m_confirm);
    m_column->addWidget(card);
    m_column->addSpacing(6);
    // Embedded in another page, the panel drops its own header and card frame. The widgets are
    // hidden instead of left out, so setHeading and setPrompt still have valid labels to write to.
    // An invalid QVariant removes the tvRole property altogether.
    if (m_params.embedded) {
        m_badge->hide();
        m_heading->hide();
        m_prompt->hide();
        card->setProperty("tvRole", QVariant());
        cardColumn->setContentsMargins(0, 0, 0, 0);
    }

    // One English sentence, prompt then link, in either reading direction.
    auto* resendLine = new QWidget(this);
    resendLine->setLayoutDirection(Qt::LeftToRight);
    auto* resendRow = new QHBoxLayout(resendLine);
    resendRow->setContentsMargins(0, 0, 0, 0);
    resendRow->setSpacing(2);
    // Equal stretches at both ends keep the prompt and link together in the middle.
    resendRow->addStretch(1);
    auto* resendPrompt = textLabel(translate(m_params.resendPrompt).trimmed(), "bodyMedium", resendLine);
    resendPrompt->setWordWrap(false);
    m_resend = new QPushButton(resendLine);
    m_resend->setObjectName("resendLink");
    m_resend->setFlat(true);
    m_resend->setCursor(Qt::PointingHandCursor);
    resendRow->addWidget(resendPrompt);
    resendRow->addWidget(m_resend);
    resendRow->addStretch(1);
    m_column->addWidget(resendLine);

    connect(m_confirm, &QPushButton::clicked, this, &CodeEntryPanel::confirmRequested);
    connect(m_resend, &QPushButton::clicked, this, &CodeEntryPanel::resendRequested);
    // Giving focus to the panel puts it in the code field, so the owner needs no access to the
    // field for that.
    setFocusProxy(m_code);
    restyle();
    // The colours are written into the style sheet as fixed values, so it has to be built again
    // when the theme changes.
    KitTheme::follow(this, [this] { restyle(); });
    refreshResend();
}

QString CodeEntryPanel::emailPrompt(const QString& destination)
{
    return translate(QStringLiteral("Enter the 6-digit secure code sent to:")) + u'\n' + destination;
}

QString CodeEntryPanel::consolePrompt(const QString& destination)
{
    return translate(QStringLiteral("Enter the 6-digit secure code for:")) + u'\n' + destination + QStringLiteral("\n\n") + translate(kCodeOnServerConsole);
}

void CodeEntryPanel::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    // The notice's background is the error colour at 12 percent opacity, while its text and border
    // use the same colour in full.
    QColor band = c.error;
    band.setAlphaF(0.12f);
    // The first four arguments fill the rgba parts; the last call fills %5 to %7 with the error,
    // primary and body colours. The tvWaiting selectors depend on the property that refreshResend
    // sets: muted while counting down, underlined in the primary colour when ready, and muted
    // again when disabled.
    setStyleSheet(QStringLiteral("QLabel#codeWarning { background: rgba(%1, %2, %3, %4); color: %5; border: 1px solid %5;"
                                 " border-radius: 10px; padding: 10px 12px; font-weight: 600; }"
                                 "QPushButton#resendLink { background: transparent; border: none; padding: 2px; font-size: 14px;"
                                 " font-weight: 700; color: %6; }"
                                 "QPushButton#resendLink[tvWaiting=\"true\"] { color: %7; font-weight: 500; }"
                                 "QPushButton#resendLink[tvWaiting=\"false\"] { text-decoration: underline; }"
                                 "QPushButton#resendLink[tvWaiting=\"false\"]:disabled { color: %7; }")
                      .arg(band.red())
                      .arg(band.green())
                      .arg(band.blue())
                      .arg(band.alphaF())
                      .arg(c.error.name(), c.primary.name(), c.bodyMedium.name()));
}

void CodeEntryPanel::setHeading(const QString& heading)
{
    m_heading->setText(translate(heading));
}

void CodeEntryPanel::setPrompt(const QString& prompt)
{
    m_prompt->setText(prompt);
}

void CodeEntryPanel::setNotice(const QString& notice)
{
    // The text is shown untranslated, so callers pass it in the user's language. An empty string
    // hides the label, leaving no coloured band without words.
    m_notice->setText(notice);
    m_notice->setVisible(!notice.isEmpty());
}

void CodeEntryPanel::setSecondsLeft(int seconds)
{
    // The panel runs no timer of its own: the owner calls this for each step of the countdown, and
    // zero or less ends the wait.
    m_secondsLeft = seconds;
    refreshResend();
}

void CodeEntryPanel::setBusy(bool busy)
{
    m_busy = busy;
    m_confirm->setBusy(busy);
    refreshResend();
}

void CodeEntryPanel::addFooter(QWidget* footer)
{
    m_column->addSpacing(8);
    // The layout makes the footer a child of this panel; further footers stack below it in call
    // order.
    m_column->addWidget(footer);
}

void CodeEntryPanel::refreshResend()
{
    const bool waiting = m_secondsLeft > 0;
    m_resend->setText(waiting ? translate(QStringLiteral("Resend in %1s")).arg(m_secondsLeft) : translate(QStringLiteral("Resend Code")));
    // With 30 seconds left the link reads "Resend in 30s" and is disabled if
    // lockResendWhileWaiting is set; at 0 it reads "Resend Code" and can be clicked unless the
    // panel is busy.
    m_resend->setEnabled(waiting ? !m_params.lockResendWhileWaiting : !m_busy);
    m_resend->setProperty("tvWaiting", waiting);
    // Qt does not re-evaluate property selectors when a dynamic property changes, so without this
    // pair the link would keep its former look.
    m_resend->style()->unpolish(m_resend);
    m_resend->style()->polish(m_resend);
}

} // namespace tv

#include "moc_code_entry_panel.cpp"
