/*
 * Shows whether the sandbox test has been passed and runs that test on request. runTest() asks the
 * FbrScreenSource in use and reports the answer in a dialog; it does not touch the chip, which
 * changes when setProfile is called with a profile. m_testing spans the wait, blocking a second
 * run and answering isTesting().
 */
#include "fbr_sandbox_step.h"

#include "fbr_look.h"
#include "fbr_screen_source.h"
#include "fbr_step_card.h"

#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

FbrSandboxStep::FbrSandboxStep(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new FbrStepCard(4, IconKind::sync, translate(QStringLiteral("Complete Sandbox Testing")), this);
    outer->addWidget(card);
    card->addText(translate(QStringLiteral("Test fiscal communication, payload encoding, and IRN verification before switching to live "
                                           "production mode.")));
    // The row holds the chip at index 0, the stretch at 1 and the button at 2; setStacked relies
    // on that order.
    auto* row = m_row = new QHBoxLayout;
    // Starts empty; setProfile gives it its text and colour.
    m_chip = fbr_look::badge(QString(), fbr_look::kAmber, card);
    m_chip->setObjectName("fbrSandboxChip");
    row->addWidget(m_chip, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_run = new KitButton(translate(QStringLiteral("Run Sandbox Test Ping")), ButtonKind::outlined, IconKind::sync, card);
    m_run->setObjectName("fbrRunSandboxTest");
    m_run->setBusyShowsText(true);
    m_run->setMinimumHeight(44);
    row->addWidget(m_run);
    card->body()->addLayout(row);
    connect(m_run, &QPushButton::clicked, this, [this] { startDetached(runTest()); });
}

// A tested profile without a recorded time still counts as verified and reads "Sandbox Verified
// (Tested)". With one, the date takes the time's place, in the form "05 Mar 2025, 02:30 PM" in an
// English locale.
void FbrSandboxStep::setProfile(const FbrSettingsModel& profile)
{
    if (profile.sandboxTested) {
        const QString when = profile.sandboxTestedAt ? QLocale().toString(*profile.sandboxTestedAt, QStringLiteral("dd MMM yyyy, hh:mm AP"))
                                                     : translate(QStringLiteral("Tested"));
        m_chip->setText(translate(QStringLiteral("Sandbox Verified (%1)")).arg(when));
        fbr_look::paintBadge(m_chip, fbr_look::kGreen);
    } else {
        m_chip->setText(translate(QStringLiteral("Sandbox Pending Verification")));
        fbr_look::paintBadge(m_chip, fbr_look::kAmber);
    }
}

void FbrSandboxStep::setStacked(bool stacked)
{
    m_run->setSizePolicy(stacked ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_row->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Index 1 is the stretch between chip and button. Turned vertical, it would take up height, so
    // its factor becomes 0.
    m_row->setStretch(1, stacked ? 0 : 1);
}

QCoro::Task<> FbrSandboxStep::runTest()
{
    // A call made while a test is still waiting ends here, so two tests from this step never
    // overlap.
    if (m_testing)
        co_return;
    // Watches for the step being destroyed during the wait, for instance when its page is closed.
    QPointer self(this);
    m_testing = true;
    m_run->setText(translate(QStringLiteral("Testing Handshake...")));
    m_run->setBusy(true);
    QCoro::Task<FbrTestResult> testing = FbrScreenSource::current().testSandbox();
    const FbrTestResult result = co_await std::move(testing);
    // With the step gone, its flag, button and window can no longer be used, so the coroutine ends
    // before reaching for them.
    if (!self)
        co_return;
    m_testing = false;
    m_run->setBusy(false);
    m_run->setText(translate(QStringLiteral("Run Sandbox Test Ping")));

    // The window is the parent, not this step, so the dialog does not depend on the step's
    // lifetime.
    auto* dialog = new AppDialog(translate(result.success ? QStringLiteral("Sandbox Test Passed") : QStringLiteral("Sandbox Test Failed")),
                                 window());
    dialog->setObjectName("fbrSandboxResult");
    dialog->setProperty("testPassed", result.success);
    dialog->setTitleIcon(result.success ? IconKind::check : IconKind::warning);
    // No member keeps the dialog; it deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QLabel* message = textLabel(result.message.isEmpty() ? translate(QStringLiteral("Sandbox test executed.")) : result.message,
                                "bodyMedium", dialog);
    message->setObjectName("fbrSandboxResultMessage");
    // The message may come from the test's answer, so it is shown literally: a "<b>" in it appears
    // as typed characters instead of being read as markup.
    message->setTextFormat(Qt::PlainText);
    dialog->contentLayout()->addWidget(message);
    connect(dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled), &QPushButton::clicked, dialog, &QDialog::accept);
    // open() returns at once, unlike exec(), so the coroutine finishes while the dialog is still
    // showing.
    dialog->open();
}

} // namespace tv

#include "moc_fbr_sandbox_step.cpp"
