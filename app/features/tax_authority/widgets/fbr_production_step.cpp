/*
 * Takes the production POS id and token, switches between sandbox and production, and activates
 * production. setProfile writes the stored state into the widgets; the mode chips and activate()
 * send changes to the FbrScreenSource in use. The stored token is never put into its field: just
 * its presence is shown, and activate() falls back to it when the field is left empty. The layouts
 * built in the constructor are kept so that setStacked can rearrange them for a narrow page.
 */
#include "fbr_production_step.h"

#include "fbr_screen_source.h"
#include "fbr_step_card.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace tv {

namespace {

// The index is shared by the labels, the chips in m_modes and markChosenChip: 0 is sandbox, 1 is
// production. Changing the order here means changing it in all of them.
constexpr const char* kFbrModeValues[] = {"sandbox", "production"};

} // namespace

FbrProductionStep::FbrProductionStep(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new FbrStepCard(5, IconKind::key, translate(QStringLiteral("Production Authorization & Activation")), this);
    outer->addWidget(card);
    card->addText(translate(QStringLiteral("Enter the official credentials provided by FBR through the IRIS e-portal for your business:")));

    m_posId = new LabeledField({.label = translate(QStringLiteral("Production POS Registration ID")),
                                .hint = translate(QStringLiteral("e.g. 100482"))},
                               card);
    m_posId->setObjectName("fbrPosId");
    m_token = new LabeledField({.label = translate(QStringLiteral("Authorization Bearer Token / API Key")),
                                .hint = translate(QStringLiteral("Paste FBR REZ Bearer Token"))},
                               card);
    m_token->setObjectName("fbrToken");
    m_token->lineEdit()->setEchoMode(QLineEdit::Password);
    m_fieldRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_fieldRow->setSpacing(12);
    m_fieldRow->addWidget(m_posId, 1);
    m_fieldRow->addWidget(m_token, 1);
    card->body()->addLayout(m_fieldRow);
    m_tokenNote = textLabel(translate(QStringLiteral("The token is kept on this PC only: enter it on each PC that sends bills to FBR.")),
                            "bodyMedium", card);
    m_tokenNote->setObjectName("fbrTokenNote");
    card->body()->addWidget(m_tokenNote);

    auto* modes = new QHBoxLayout;
    modes->setSpacing(8);
    modes->addWidget(textLabel(translate(QStringLiteral("Active Mode:")), "bodyMedium", card));
    const QString labels[] = {translate(QStringLiteral("Sandbox")), translate(QStringLiteral("Production (Live 🇵🇰)"))};
    for (int i = 0; i < 2; ++i) {
        KitButton* chip = chipButton(labels[i], card);
        chip->setObjectName(QStringLiteral("fbrMode_") + QLatin1String(kFbrModeValues[i]));
        m_modes.append(chip);
        modes->addWidget(chip);
        // The profile is read at the click, not captured when the chip is built, so the comparison
        // is with the environment in use now. Without a profile, or on the chip already in use,
        // nothing is saved.
        connect(chip, &QPushButton::clicked, this, [this, i] {
            const std::optional<FbrSettingsModel> profile = FbrScreenSource::current().profile();
            const bool chosen = profile && (i == 0 ? profile->isSandbox() : profile->isProduction());
            if (!profile || chosen)
                return;
            // Marked at once, before the save has answered; the next setProfile marks the chip
            // again from the profile it is given.
            markChosenChip(m_modes, i);
            startDetached(FbrScreenSource::current().setEnvironment(QString::fromLatin1(kFbrModeValues[i])));
        });
    }
    modes->addStretch(1);
    card->body()->addLayout(modes);

    m_activate = new KitButton(translate(QStringLiteral("Save & Authorize Production")), ButtonKind::filled, IconKind::shieldLock, card);
    m_activate->setObjectName("fbrActivateProduction");
    m_activate->setMinimumHeight(44);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch(1);
    m_buttonRow->addWidget(m_activate);
    card->body()->addLayout(m_buttonRow);
    connect(m_activate, &QPushButton::clicked, this, [this] { startDetached(activate()); });
}

// Expects text already trimmed, as activate() passes it. "100482" is accepted; "", "10 04", "-5"
// and "A12" are refused. The empty case is tested first so that it gets its own message.
std::optional<QString> FbrProductionStep::posIdRefusal(const QString& posId)
{
    if (posId.isEmpty())
        return translate(QStringLiteral("Please enter your FBR POS Registration ID."));
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]+$"));
    if (!wholeNumber.match(posId).hasMatch())
        return translate(QStringLiteral("The POS Registration ID is a number, e.g. 100482."));
    return std::nullopt;
}

void FbrProductionStep::setProfile(const FbrSettingsModel& profile)
{
    // Fills the field just while it is empty, so a profile arriving later does not overwrite an id
    // being typed.
    if (m_posId->text().isEmpty() && !profile.posId.isEmpty())
        m_posId->setText(profile.posId);
    // The stored token stays out of the field: dots say it is there, an empty field keeps it.
    const bool stored = !profile.authToken.isEmpty();
    m_token->setHint(stored ? translate(QStringLiteral("•••• stored (leave empty to keep it)"))
                            : translate(QStringLiteral("Paste FBR REZ Bearer Token")));
    m_token->setProperty("tokenStored", stored);
    // Neither environment gives -1, which matches no chip's index.
    markChosenChip(m_modes, profile.isSandbox() ? 0 : profile.isProduction() ? 1 : -1);
}

// Item 0 of the button row is the stretch added before the button. Side by side, its factor of 1
// pushes the button to the far end; stacked, the factor drops to 0 and the Expanding policy lets
// the button fill the row.
void FbrProductionStep::setStacked(bool stacked)
{
    m_fieldRow->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_activate->setSizePolicy(stacked ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_buttonRow->setStretch(0, stacked ? 0 : 1);
}

// Checks the id, then the token, and stops at the first refusal, shown both on the field and as a
// snack bar. After both pass, the button stays busy until the save has answered.
QCoro::Task<> FbrProductionStep::activate()
{
    // The step may be destroyed while the save is awaited; the QPointer then turns null, and no
    // member may be touched after that.
    QPointer self(this);
    FbrScreenSource& source = FbrScreenSource::current();
    const std::optional<FbrSettingsModel> profile = source.profile();
    if (!profile)
        co_return;
    const QString posId = m_posId->text().trimmed();
    if (const std::optional<QString> refusal = posIdRefusal(posId)) {
        m_posId->setError(*refusal);
        SnackBar::show(this, *refusal, SnackKind::error, std::chrono::seconds(4), IconKind::warning);
        co_return;
    }
    m_posId->setError(QString());
    const QString typed = m_token->text().trimmed();
    // A typed token wins over the stored one. A field holding just spaces trims to empty and so
    // keeps the stored token.
    const QString token = typed.isEmpty() ? profile->authToken.trimmed() : typed;
    // The authorisation tells every counter a token is there: without one no bill could be posted.
    if (token.isEmpty()) {
        m_token->setError(translate(QStringLiteral("Please paste the FBR bearer token.")));
        SnackBar::show(this, m_token->error(), SnackKind::error, std::chrono::seconds(4), IconKind::warning);
        co_return;
    }
    // Clears the error an earlier attempt may have left, now that a token is there.
    m_token->setError(QString());
    m_activate->setBusy(true);
    QCoro::Task<bool> activating = source.activateProduction(token, posId);
    const bool saved = co_await std::move(activating);
    if (!self)
        co_return;
    m_activate->setBusy(false);
    if (saved) {
        // The token leaves the field once it is saved. After a failure it stays, so the user can
        // try again without pasting it anew.
        m_token->setText(QString());
        SnackBar::show(this, translate(QStringLiteral("Production FBR Integration Activated!")), SnackKind::success);
    } else {
        SnackBar::show(this, translate(QStringLiteral("Failed to save production authorization.")), SnackKind::error);
    }
}

} // namespace tv

#include "moc_fbr_production_step.cpp"
