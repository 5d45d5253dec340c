/*
 * Builds a card of radio rows from a Params record, which the two factory functions fill for the
 * integrator and for the default invoice mode. Data comes in through setProfile(), which asks
 * `stored` for the profile's value and ticks the matching row. It goes out through a click, which
 * ticks the row at once and starts `choose`. That function reads the profile afresh from
 * FbrScreenSource and saves only when the value differs.
 */
#include "fbr_choice_step.h"

#include "fbr_look.h"
#include "fbr_screen_source.h"
#include "fbr_step_card.h"

#include "core/utils/async.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

namespace tv {

FbrChoiceStep::FbrChoiceStep(Params params, QWidget* parent) : QWidget(parent), m_params(std::move(params))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new FbrStepCard(m_params.number, m_params.icon, translate(QString::fromUtf8(m_params.title)), this);
    outer->addWidget(card);
    card->addText(translate(QString::fromUtf8(m_params.intro)));
    // Radio buttons under one parent exclude each other by default; belonging to a group hands
    // that over to the group. An exclusive group would not let the last ticked row be cleared, so
    // it is turned off and the click handler keeps the rows exclusive instead.
    m_group = new QButtonGroup(this);
    // Nothing chosen is a state of its own: a stored value that matches no row.
    m_group->setExclusive(false);
    // Rows are appended in the order of the choices, and setProfile() pairs the two lists by
    // index, so each choice must add exactly one row.
    for (const FbrChoice& choice : std::as_const(m_params.choices)) {
        auto* row = new QRadioButton(card);
        row->setObjectName(QStringLiteral("fbrChoice_") + choice.value);
        m_group->addButton(row);
        m_rows.append(row);
        QWidget* titled = fbr_look::wrappingChoice(row, translate(QString::fromUtf8(choice.title)), card);
        // The result of findChild is used unchecked, so the wrapped row has to contain a QLabel.
        titled->findChild<QLabel*>()->setStyleSheet(QStringLiteral("font-weight: 600;"));
        card->body()->addWidget(titled);
        QLabel* line = textLabel(translate(QString::fromUtf8(choice.subtitle)), "bodyMedium", card);
        line->setContentsMargins(28, 0, 0, 4);
        card->body()->addWidget(line);
        // clicked comes from the user's action and not from setChecked(), so showing a stored
        // profile never starts a save.
        connect(row, &QRadioButton::clicked, this, [this, row, value = choice.value] {
            // A row stays chosen when tapped again; the choice is saved only when it changes.
            for (QRadioButton* other : std::as_const(m_rows))
                other->setChecked(other == row);
            startDetached(m_params.choose(value));
        });
    }
}

// A value that equals no choice leaves every row unticked. The comparison is exact, including
// case.
void FbrChoiceStep::setProfile(const FbrSettingsModel& profile)
{
    const QString stored = m_params.stored(profile);
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setChecked(m_params.choices[i].value == stored);
}

// The English title is what gets stored, while the screen shows its translation. Rewording a title
// therefore leaves profiles saved with the old wording without a ticked row.
FbrChoiceStep* FbrChoiceStep::integratorStep(QWidget* parent)
{
    // Each row's value is its title: the profile keeps the label it was chosen by.
    const auto row = [](const char* title, const char* subtitle) { return FbrChoice{QString::fromUtf8(title), title, subtitle}; };
    return new FbrChoiceStep(
        {.number = 3,
         .icon = IconKind::handshake,
         .title = "Select Licensed Integrator",
         .intro = "Talvoro connects to FBR via PRAL-certified digital invoice gateway engines:",
         .choices = {row("Talvoro Direct REZ Intermediary (Certified)", "High-speed cloud connection with automatic offline buffering & sync."),
                     row("Licensed POS Integrator Intermediary (PRAL Gateway)",
                         "Official PRAL intermediary connector for multi-terminal retail setups."),
                     row("Custom Enterprise FBR Gateway", "Self-hosted or dedicated corporate gateway endpoint.")},
         .stored = [](const FbrSettingsModel& p) { return p.selectedIntegrator; },
         .choose = [](QString value) -> QCoro::Task<bool> {
             FbrScreenSource& source = FbrScreenSource::current();
             // A copy of the profile as it is at the time of the click, not the one last given to
             // setProfile(), so the full save below carries the current values of the other
             // fields.
             std::optional<FbrSettingsModel> profile = source.profile();
             // With no profile loaded, or with the row already stored, nothing is written and the
             // result is false.
             if (!profile || profile->selectedIntegrator == value)
                 co_return false;
             profile->selectedIntegrator = value;
             // A QCoro task starts running when it is called, so the save is under way here; the
             // next line waits for its result.
             QCoro::Task<bool> saving = source.saveSettings(*profile);
             co_return co_await std::move(saving);
         }},
        parent);
}

// The values here are short keys apart from the titles, so the wording can change without touching
// stored profiles.
FbrChoiceStep* FbrChoiceStep::defaultModeStep(QWidget* parent)
{
    return new FbrChoiceStep(
        {.number = 6,
         .icon = IconKind::receipt,
         .title = "Default Invoicing Mode Selection",
         .intro = "Choose which invoice mode is pre-selected when generating new sales bills in POS:",
         .choices = {{QStringLiteral("normal"), "Normal Invoice System (Standard)",
                      "Clean bill without FBR references. You can manually toggle to FBR mode anytime."},
                     {QStringLiteral("fbr"), "FBR Digital Invoice System (Auto-Fiscalization)",
                      "Generates official IRN and FBR verification QR code automatically on bill submission."}},
         .stored = [](const FbrSettingsModel& p) { return p.defaultInvoiceMode; },
         .choose = [](QString value) -> QCoro::Task<bool> {
             FbrScreenSource& source = FbrScreenSource::current();
             const std::optional<FbrSettingsModel> profile = source.profile();
             if (!profile || profile->defaultInvoiceMode == value)
                 co_return false;
             // Only the mode is handed over, so no changed copy of the profile is needed as in the
             // integrator step.
             QCoro::Task<bool> saving = source.setDefaultInvoiceMode(value);
             co_return co_await std::move(saving);
         }},
        parent);
}

} // namespace tv

#include "moc_fbr_choice_step.cpp"
