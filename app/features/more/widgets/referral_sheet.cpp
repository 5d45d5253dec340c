/*
 * Shows a modal sheet over the host's window that mirrors the referral store and lets the user
 * copy, share or redeem a code. The constructor builds the widgets once; after that refresh()
 * alone writes the store's state into them, at the start and on each change the store signals.
 * Redeeming goes the other way: redeem() sends the typed code to the store, waits for the answer
 * and then closes the sheet or shows why it failed. showReferralSheet() starts a reload, opens the
 * sheet and ends when it is closed.
 */
#include "referral_sheet.h"

#include "referral_sharing.h"

#include "core/utils/async.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/more/state/referral_notifier.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace tv {

namespace {

const QColor kRedeemGreen(0x16, 0xA3, 0x4A);

// The English text is the key for the translation, read as UTF-8.
QString redeemSay(const char* english)
{
    return translate(QString::fromUtf8(english));
}

// The object name and the "tvText" property are set here so that each label can be found by name
// and styled by its role.
QLabel* redeemText(const QString& text, const char* name, const char* look, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text keeps a code or a translation from being read as markup if it contains angle
    // brackets.
    label->setTextFormat(Qt::PlainText);
    label->setProperty("tvText", look);
    label->setWordWrap(true);
    return label;
}

// The settings screen's "Refer & Earn" sheet: the code with copy and share, and a friend's code
// redeemed once. It shows the referral store and follows it.
class ReferralRedeemSheet : public BottomSheet {
public:
    // Each member widget must exist before the refresh() at the end, which writes to all of them
    // except the field.
    explicit ReferralRedeemSheet(QWidget* parent) : BottomSheet(parent)
    {
        setObjectName(QStringLiteral("referralSheet"));
        auto* column = contentLayout();
        column->setContentsMargins(20, 32, 20, 20);

        auto* head = new QHBoxLayout;
        head->setSpacing(10);
        auto* gift = new QLabel(panel());
        gift->setObjectName(QStringLiteral("referralRedeemMark"));
        gift->setPixmap(makeIcon(IconKind::campaign, KitTheme::colors().primary, 26).pixmap(26, 26));
        head->addWidget(gift, 0, Qt::AlignVCenter);
        auto* title = redeemText(redeemSay("Refer & Earn Rs 100"), "referralRedeemTitle", "title", panel());
        head->addWidget(title, 1, Qt::AlignVCenter);
        column->addLayout(head);
        column->addWidget(redeemText(redeemSay("Invite merchants & earn rewards"), "referralRedeemSubtitle", "bodyMedium", panel()));

        auto* card = new QFrame(panel());
        card->setObjectName(QStringLiteral("referralRedeemCard"));
        card->setProperty("tvRole", "tile");
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(16, 14, 16, 14);
        cardColumn->setSpacing(8);
        cardColumn->addWidget(redeemText(redeemSay("YOUR EXCLUSIVE REFERRAL CODE"), "referralRedeemCaption", "bodyMedium", card), 0,
                              Qt::AlignHCenter);
        m_code = redeemText(QString(), "referralRedeemCode", "title", card);
        // Undoes the wrapping redeemText() turns on, so the code stays on one line.
        m_code->setWordWrap(false);
        m_code->setAlignment(Qt::AlignCenter);
        m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_code->setProperty("tvData", true);
        QFont big = m_code->font();
        big.setPixelSize(28);
        big.setBold(true);
        // Adds 4 pixels after each character, whatever the font size, so the code is easier to
        // read out.
        big.setLetterSpacing(QFont::AbsoluteSpacing, 4);
        m_code->setFont(big);
        cardColumn->addWidget(m_code);
        auto* actions = new QHBoxLayout;
        actions->setSpacing(10);
        auto* copy = new KitButton(translateLabel(QStringLiteral("Copy Code")), ButtonKind::outlined, IconKind::contentCopy, card);
        copy->setObjectName(QStringLiteral("referralRedeemCopy"));
        // The code is read from the label at the click, so a code that arrived after the sheet
        // opened is the one copied.
        connect(copy, &QPushButton::clicked, this, [this] {
            copyReferralCode(m_code->text());
            SnackBar::show(this, redeemSay("Referral code copied to clipboard!"), SnackKind::success);
        });
        actions->addWidget(copy, 1);
        auto* share = new KitButton(translateLabel(QStringLiteral("Share Link")), ButtonKind::filled, IconKind::share, card);
        share->setObjectName(QStringLiteral("referralRedeemShare"));
        // The message is built before the coroutine starts and passed by value, so it does not
        // depend on the label while the share is pending.
        connect(share, &QPushButton::clicked, this, [this] { startDetached(shareReferralText(this, referralShareLine(m_code->text()))); });
        actions->addWidget(share, 1);
        cardColumn->addLayout(actions);
        column->addWidget(card);

        m_appliedNote = redeemText(redeemSay("You have already applied a referral code"), "referralRedeemApplied", "bodyMedium", panel());
        // One green serves both parts: opaque for the text and at 12% opacity for the background.
        m_appliedNote->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 12px; padding: 10px 12px;"
                                                    " font-weight: 600; }")
                                         .arg(kRedeemGreen.name(), KitTheme::rgba(kRedeemGreen, 0.12)));
        column->addWidget(m_appliedNote);

        // The heading, field and button sit in one widget so that refresh() can hide them together
        // once a code has been applied.
        m_redeemArea = new QWidget(panel());
        m_redeemArea->setObjectName(QStringLiteral("referralRedeemArea"));
        auto* area = new QVBoxLayout(m_redeemArea);
        area->setContentsMargins(0, 0, 0, 0);
        area->setSpacing(6);
        auto* heading = redeemText(redeemSay("Have a Referral Code?"), "referralRedeemHeading", "bodyLarge", m_redeemArea);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        area->addWidget(heading);
        auto* fieldRow = new QHBoxLayout;
        fieldRow->setSpacing(8);
        m_field = new LabeledField({.hint = redeemSay("Enter code e.g. TV9X3M"), .submitOnEnter = true}, m_redeemArea);
        m_field->setObjectName(QStringLiteral("referralRedeemField"));
        // Upper-cases whatever is entered, pasted text included; the input method hint below only
        // asks an on-screen keyboard for capitals and enforces nothing.
        m_field->setFormatter([](const QString&, const QString& after) { return after.toUpper(); });
        m_field->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly);
        // Enter in the field and the button below lead to the same redeem().
        connect(m_field, &LabeledField::submitted, this, [this] { startDetached(redeem()); });
        fieldRow->addWidget(m_field, 1);
        m_redeem = new KitButton(translateLabel(QStringLiteral("REDEEM")), ButtonKind::filled, m_redeemArea);
        m_redeem->setObjectName(QStringLiteral("referralRedeemButton"));
        m_redeem->setCaptionAsWritten(true);
        m_redeem->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 10px; padding: 8px 16px; }"
                                               "QPushButton:disabled { background: %2; color: white; }")
                                    .arg(kRedeemGreen.name(), KitTheme::rgba(kRedeemGreen, 0.55)));
        connect(m_redeem, &QPushButton::clicked, this, [this] { startDetached(redeem()); });
        fieldRow->addWidget(m_redeem, 0, Qt::AlignBottom);
        area->addLayout(fieldRow);
        column->addWidget(m_redeemArea);

        // With the sheet as context, the connection ends when the sheet is destroyed, so the
        // longer-lived store cannot call into a deleted sheet.
        connect(&more::referralProvider(), &Notifier::changed, this, [this] { refresh(); });
        refresh();
    }

private:
    void refresh()
    {
        const more::ReferralState& s = more::referralProvider().state();
        m_code->setText(shownReferralCode(s));
        // Exactly one of the note and the entry area is shown, both decided by the same flag.
        m_appliedNote->setVisible(s.hasAppliedCode);
        m_redeemArea->setVisible(!s.hasAppliedCode);
        m_redeem->setBusy(s.isApplying);
        // Comes last because swapping the note and the entry area can change the height of the
        // content.
        placePanel();
    }

    // Runs until the store answers, with the sheet still open and usable. The outcome is the
    // returned bool; the reason for a refusal is read from the store's state.
    QCoro::Task<> redeem()
    {
        // The sheet can be deleted during the wait, which the pointer detects, or closed but not
        // yet deleted, which isVisible() detects.
        QPointer<ReferralRedeemSheet> self(this);
        auto& referrals = more::referralProvider();
        // Spaces around a pasted code are cut here, since the formatter only changes the case.
        QCoro::Task<bool> asking = referrals.applyCode(m_field->text().trimmed());
        const bool accepted = co_await std::move(asking);
        // Closed meanwhile: the store has the outcome; nobody is left to tell.
        if (!self || !isVisible())
            co_return;
        if (accepted) {
            // Shown over the parent, because the sheet closes on the next line and would take the
            // message with it.
            SnackBar::show(parentWidget(), redeemSay("Referral code applied successfully! Reward will be credited after business setup."),
                           SnackKind::success);
            accept();
            co_return;
        }
        // Read after the wait, so it is the state this attempt left behind. Without a message
        // there, the general text is shown.
        const std::optional<QString>& why = referrals.state().errorMessage;
        SnackBar::show(this, why ? translate(*why) : redeemSay("Invalid code"), SnackKind::error);
    }

    QLabel* m_code = nullptr;
    QLabel* m_appliedNote = nullptr;
    QWidget* m_redeemArea = nullptr;
    LabeledField* m_field = nullptr;
    KitButton* m_redeem = nullptr;
};

} // namespace

QCoro::Task<> showReferralSheet(QWidget* host)
{
    if (!host)
        co_return;
    // Not awaited, so the sheet opens at once with what the store already holds and fills in when
    // the store signals a change.
    startDetached(more::referralProvider().loadReferralData());
    // The sheet is a child of the host's window and goes with it, so the pointer may be null after
    // the wait.
    QPointer<ReferralRedeemSheet> sheet = new ReferralRedeemSheet(host->window());
    auto closed = qCoro(sheet.data(), &QDialog::finished);
    sheet->open();
    co_await closed;
    // Deletion is deferred because this code can resume from inside the sheet's own finished
    // signal, where deleting it at once would pull the object from under the running emission.
    if (sheet)
        sheet->deleteLater();
}

} // namespace tv
