// The tax-authority settings screen: its frame and states, the module switch, the wizard's two
// saves with their checks, the fields that keep what was typed, the token that never shows, the
// sandbox test's dialog, the audit cards, and its pictures in English and Urdu.
#include "fake_fbr_source.h"

#include "features/tax_authority/screens/fbr_settings_screen.h"
#include "features/tax_authority/widgets/fbr_audit_card.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/toggle_switch.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>

namespace tv::test {
namespace {

// Runs the whole settings screen against the fake source, which plays the store: it supplies the
// profile and the audit rows, records each save, toggle, activation and test, and can be told to
// refuse. A test prepares the source, opens the screen, acts through named widgets, and then
// checks both what the source recorded and what the screen shows. Fields of the source that are
// set directly need their change signal emitted by hand, while publish() is used to bring in a
// whole new profile. Messages go through one shared snack bar, whose last text is cleared before
// the step that should produce a new one.
class FbrSettingsScreenTest : public FbrScreenTest {
protected:
    // The default size gives the desk frame, which the tests that use fbrDeskTabs rely on.
    FbrSettingsScreen& open(int width = 1366, int height = 768) { return show(new FbrSettingsScreen, width, height); }
    void type(const char* field, const QString& text)
    {
        // ASSERT_NE leaves only this helper, not the calling test, so a wrong field name is
        // reported here and the test carries on with its next line.
        auto* f = find<LabeledField>(field);
        ASSERT_NE(f, nullptr) << field;
        f->setText(text);
    }
    QString fieldText(const char* field) const
    {
        auto* f = find<LabeledField>(field);
        // A missing field gives a text such as "<no fbrNtn>", so the comparison fails and names
        // the field, where an empty string could pass for an empty field.
        return f ? f->text() : QStringLiteral("<no %1>").arg(QLatin1String(field));
    }
    bool shown(const char* name) const
    {
        auto* w = find(name);
        return w && w->isVisibleTo(host.get());
    }
};

TEST_F(FbrSettingsScreenTest, LoadingAndALoadFailureShowInPlaceOfTheTabs)
{
    source.loading = true;
    open();
    EXPECT_TRUE(shown("fbrLoading"));
    EXPECT_FALSE(shown("fbrModuleCard"));

    // Loading has to end before the error is announced, as the two states share the place of the
    // tabs.
    source.loading = false;
    source.error = QStringLiteral("database is locked");
    emit source.profileChanged();
    settle();
    EXPECT_TRUE(shown("fbrLoadError"));
    EXPECT_EQ(text("fbrLoadError"), "Error loading FBR settings: database is locked");
    EXPECT_FALSE(shown("fbrModuleCard"));
}

TEST_F(FbrSettingsScreenTest, TheFrameFollowsTheWindowWidth)
{
    source.stored = FakeFbrSource::enabledProfile();
    // 850 px is the first width with the desk frame: 850 has the header, 849 has the narrow title
    // and tabs. Exactly one of the two frames may show.
    struct Case {
        int width;
        bool desk;
    } cases[] = {{1366, true}, {850, true}, {849, false}, {400, false}};
    for (const Case& c : cases) {
        open(c.width, 768);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(shown("fbrDeskHeader"), c.desk);
        EXPECT_EQ(shown("fbrNarrowTabs"), !c.desk);
        EXPECT_EQ(shown("fbrNarrowTitle"), !c.desk);
        if (c.desk) {
            EXPECT_EQ(text("fbrDeskTitle"), "FBR Digital Invoicing Integration (REZ)");
            EXPECT_EQ(find<QTabBar>("fbrDeskTabs")->tabText(1), "Audit Trail && Logs") << "the & shown, not a shortcut";
            EXPECT_EQ(find<QTabBar>("fbrDeskTabs")->width(), 300);
        } else {
            EXPECT_EQ(text("fbrNarrowTitle"), "FBR Digital Invoicing");
            EXPECT_EQ(find<QTabBar>("fbrNarrowTabs")->tabText(0), "Integration && Setup");
        }
    }
}

TEST_F(FbrSettingsScreenTest, TheModuleSwitchShowsAndHidesTheStepsWithTheBadge)
{
    source.stored = FbrSettingsModel::defaultForBusiness(QStringLiteral("shop"));
    open();
    EXPECT_FALSE(shown("fbrSteps"));
    EXPECT_EQ(text("fbrModuleBadge"), "OFF (NORMAL INVOICES ONLY)");

    find<ToggleSwitch>("fbrModuleSwitch")->click();
    settle();
    EXPECT_EQ(source.toggles, QList<bool>{true});
    EXPECT_TRUE(shown("fbrSteps"));
    for (const char* step : {"fbrStep1", "fbrStep2", "fbrStep3", "fbrStep4", "fbrStep5", "fbrStep6"})
        EXPECT_TRUE(shown(step)) << step;
    EXPECT_EQ(text("fbrModuleBadge"), "SETUP INCOMPLETE (NORMAL INVOICES ONLY)") << "on, but nothing to report with yet";

    // Copied from the stored profile, so that it keeps the module switched on by the click above;
    // a default profile would be off and hide the steps.
    FbrSettingsModel sandbox = *source.stored;
    sandbox.ntn = QStringLiteral("7249182-4");
    sandbox.posId = QStringLiteral("100482");
    sandbox.authToken = QStringLiteral("bearer-on-this-pc");
    source.publish(sandbox);
    settle();
    EXPECT_EQ(text("fbrModuleBadge"), "ACTIVE (SANDBOX)");

    // Another case of the same word still counts as production.
    FbrSettingsModel production = *source.stored;
    production.environment = QStringLiteral("Production");
    source.publish(production);
    settle();
    EXPECT_EQ(text("fbrModuleBadge"), "ACTIVE (PRODUCTION)");

    find<ToggleSwitch>("fbrModuleSwitch")->click();
    settle();
    // The list grows over the whole test, so each check names every request so far, in order.
    EXPECT_EQ(source.toggles, (QList<bool>{true, false}));
    EXPECT_FALSE(shown("fbrSteps"));

    // A switch the store could not save (a cashier's counter) says so and stays as stored.
    source.saveAnswers = false;
    SnackBar::clearLast();
    find<ToggleSwitch>("fbrModuleSwitch")->click();
    settle();
    EXPECT_EQ(source.toggles, (QList<bool>{true, false, true}));
    EXPECT_EQ(SnackBar::lastText(), "Failed to save FBR settings.");
    // The click asked for on, and the refused save must bring the switch back to off, the value
    // still stored.
    EXPECT_FALSE(find<ToggleSwitch>("fbrModuleSwitch")->isChecked());
    EXPECT_EQ(text("fbrModuleBadge"), "OFF (NORMAL INVOICES ONLY)");
}

TEST_F(FbrSettingsScreenTest, TheTaxProfileSavesItsFieldsByTheirRules)
{
    // Text that is no number, and an empty field, fall back to 18. A number is read without its
    // surrounding blanks, and one outside 0 to 100 is refused, not pulled to the nearest limit:
    // "150" saves nothing, where "abc" saves 18.
    struct Case {
        const char* rate;
        std::optional<double> saved; // nothing: refused, not saved
    } cases[] = {{"abc", 18}, {"17", 17}, {" 17.5 ", 17.5}, {"", 18}, {"150", std::nullopt}, {"-3", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // The profile is put back for each case, because the pass before may have saved its own
        // NTN, rate and category.
        source.stored = FakeFbrSource::enabledProfile();
        source.saves.clear();
        SnackBar::clearLast();
        open();
        type("fbrNtn", QStringLiteral(" 1111111-1 "));
        type("fbrTaxRate", QString::fromLatin1(c.rate));
        auto* category = find<QComboBox>("fbrCategory");
        // Chosen by the text on display, while the save holds the shorter stored value
        // "Wholesaler". If the text were no longer in the list, findText() would give -1 and the
        // box would end up with nothing selected.
        category->setCurrentIndex(category->findText(QStringLiteral("Wholesaler / Distributor")));
        click("fbrSaveTaxProfile");
        if (!c.saved) {
            EXPECT_TRUE(source.saves.isEmpty());
            EXPECT_EQ(SnackBar::lastText(), "The tax rate must be between 0 and 100.");
            // Nothing was saved, so the checks on saves[0] below must not be reached.
            continue;
        }
        ASSERT_EQ(source.saves.size(), 1);
        EXPECT_DOUBLE_EQ(source.saves[0].taxRate, *c.saved);
        EXPECT_EQ(source.saves[0].businessCategory, "Wholesaler");
        EXPECT_EQ(source.saves[0].ntn, "1111111-1");
        EXPECT_EQ(source.saves[0].strn, "12-34-5678-901-23") << "the field filled from the profile";
        EXPECT_EQ(SnackBar::lastText(), "Business Tax Profile saved successfully!");
    }

    // Goes on with the screen of the last case. "-3" was refused there and left the list of saves
    // empty, so the size of 1 below counts this attempt alone.
    source.saveAnswers = false;
    type("fbrTaxRate", QStringLiteral("16"));
    click("fbrSaveTaxProfile");
    EXPECT_EQ(source.saves.size(), 1) << "tried";
    EXPECT_EQ(SnackBar::lastText(), "Failed to save profile.");
}

TEST_F(FbrSettingsScreenTest, TypedTextSurvivesARebuildAndEmptyFieldsRefill)
{
    source.stored = FakeFbrSource::enabledProfile();
    open();
    EXPECT_EQ(fieldText("fbrNtn"), "7249182-4");
    // The rate is shown with one decimal even when it is whole: 18 becomes "18.0".
    EXPECT_EQ(fieldText("fbrTaxRate"), "18.0");
    type("fbrNtn", QStringLiteral("3333333-3"));
    // An emptied field counts as untouched: the redraw fills it from the profile again, whereas
    // the NTN typed above differs from the stored one and is kept.
    type("fbrStrn", QString());

    // Ticking a criterion saves at once and draws the screen again.
    find<QCheckBox>("fbrCriterion0")->click();
    settle();
    ASSERT_EQ(source.eligibility.size(), 1);
    // Only the ticked criterion carries a value; the others stay without one, which keeps "not
    // answered" apart from "no".
    EXPECT_EQ(source.eligibility[0].mall, std::optional<bool>(true));
    EXPECT_FALSE(source.eligibility[0].area.has_value());
    EXPECT_EQ(fieldText("fbrNtn"), "3333333-3");
    EXPECT_EQ(fieldText("fbrStrn"), "12-34-5678-901-23");

    click("fbrSaveTaxProfile");
    // The save has to join two sources: the NTN from the field, and the mall flag that the tick
    // stored after the screen was opened.
    ASSERT_EQ(source.saves.size(), 1);
    EXPECT_EQ(source.saves[0].ntn, "3333333-3");
    EXPECT_TRUE(source.saves[0].mallLocation) << "the save starts from the profile as it stands now";
}

TEST_F(FbrSettingsScreenTest, ProductionNeedsANumericPosIdAndKeepsTheStoredToken)
{
    // The POS id must be filled in and a number, or nothing is activated. An empty token field
    // means keep the stored one, so "stored-secret" is sent again; a typed token replaces it.
    // Blanks count as empty, and with nothing stored either, activation is refused.
    struct Case {
        const char* posId;
        const char* token;
        const char* message;              // the refusal, or nothing
        const char* sentToken = nullptr;  // what activation got
        // The default lets most rows leave it out; the last two set it to empty, for a PC that
        // holds no token yet.
        const char* storedToken = "stored-secret";
    } cases[] = {
        {"", "new-token", "Please enter your FBR POS Registration ID."},
        {"   ", "new-token", "Please enter your FBR POS Registration ID."},
        {"12a4", "new-token", "The POS Registration ID is a number, e.g. 100482."},
        {" 100482 ", " new-token ", nullptr, "new-token"},
        {"100482", "", nullptr, "stored-secret"},
        // Authorised without a token, every counter would take bills no counter can post.
        {"100482", "  ", "Please paste the FBR bearer token.", nullptr, ""},
        {"100482", " typed-here ", nullptr, "typed-here", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.posId) + " / " + c.token);
        FbrSettingsModel profile = FakeFbrSource::enabledProfile();
        // Without this the field could be filled from the profile, and the case of an empty POS id
        // would not be tested.
        profile.posId.clear();
        profile.authToken = QString::fromLatin1(c.storedToken);
        source.stored = profile;
        source.activations.clear();
        SnackBar::clearLast();
        open();
        auto* token = find<LabeledField>("fbrToken");
        EXPECT_EQ(token->text(), "") << "the stored token is never shown back";
        EXPECT_EQ(token->lineEdit()->echoMode(), QLineEdit::Password);
        // The hint is the only sign of whether a token is stored, as the field itself stays empty
        // in both cases.
        EXPECT_EQ(token->lineEdit()->placeholderText(),
                  profile.authToken.isEmpty() ? "Paste FBR REZ Bearer Token" : "•••• stored (leave empty to keep it)");
        type("fbrPosId", QString::fromLatin1(c.posId));
        type("fbrToken", QString::fromLatin1(c.token));
        click("fbrActivateProduction");
        if (c.message) {
            EXPECT_TRUE(source.activations.isEmpty());
            EXPECT_EQ(SnackBar::lastText(), c.message);
            continue;
        }
        ASSERT_EQ(source.activations.size(), 1);
        // The token is trimmed before it is compared, the POS id on the next line is not: " 100482
        // " has to arrive at the source already without its blanks.
        EXPECT_EQ(source.activations[0].first.trimmed(), c.sentToken);
        EXPECT_EQ(source.activations[0].second, "100482");
        EXPECT_EQ(SnackBar::lastText(), "Production FBR Integration Activated!");
        EXPECT_EQ(token->text(), "") << "nor is the one just typed, once saved";
        EXPECT_EQ(text("fbrModuleBadge"), "ACTIVE (PRODUCTION)");
    }
}

TEST_F(FbrSettingsScreenTest, TheEnvironmentChipsAndTheChoiceRowsSaveAtOnce)
{
    source.stored = FakeFbrSource::enabledProfile();
    open();
    // The filled style marks the chosen chip, so the kind of the button tells which environment is
    // in force.
    EXPECT_EQ(find<KitButton>("fbrMode_sandbox")->kind(), ButtonKind::filled);
    click("fbrMode_sandbox");
    EXPECT_TRUE(source.environments.isEmpty()) << "the chosen chip again changes nothing";
    click("fbrMode_production");
    EXPECT_EQ(source.environments, QStringList{"production"});
    EXPECT_EQ(find<KitButton>("fbrMode_production")->kind(), ButtonKind::filled);

    // A new profile's integrator matches none of the three rows.
    for (QRadioButton* row : find<QWidget>("fbrStep3")->findChildren<QRadioButton*>())
        EXPECT_FALSE(row->isChecked()) << row->accessibleName().toStdString();
    // The object name of a row ends in the value it saves, so changing that value also changes the
    // name to look for.
    click("fbrChoice_Custom Enterprise FBR Gateway");
    ASSERT_EQ(source.saves.size(), 1);
    EXPECT_EQ(source.saves[0].selectedIntegrator, "Custom Enterprise FBR Gateway");

    EXPECT_TRUE(find<QRadioButton>("fbrChoice_normal")->isChecked());
    click("fbrChoice_fbr");
    EXPECT_EQ(source.modes, QStringList{"fbr"});
    EXPECT_TRUE(find<QRadioButton>("fbrChoice_fbr")->isChecked());
    EXPECT_FALSE(find<QRadioButton>("fbrChoice_normal")->isChecked());
}

TEST_F(FbrSettingsScreenTest, TheSandboxTestAlwaysEndsInADialogThatSaysHowItWent)
{
    // An answer without a message still needs words in the dialog, so the third case expects the
    // fallback "Sandbox test executed." under the failure title.
    struct Case {
        bool success;
        const char* message;
        const char* title;
        const char* shownMessage;
    } cases[] = {
        {true, "Sandbox handshake OK (HTTP 200)", "Sandbox Test Passed", "Sandbox handshake OK (HTTP 200)"},
        {false, "Invalid NTN length", "Sandbox Test Failed", "Invalid NTN length"},
        {false, "", "Sandbox Test Failed", "Sandbox test executed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        source.stored = FakeFbrSource::enabledProfile();
        // Has to be in place before the button is clicked, since the click is what asks for it.
        source.testAnswer = {c.success, QString::fromLatin1(c.message)};
        open();
        EXPECT_EQ(text("fbrSandboxChip"), "Sandbox Pending Verification");
        click("fbrRunSandboxTest");
        AppDialog* dialog = nullptr;
        // The dialog appears only after the answer is in, so the test waits for it. It is looked
        // up from the top-level window, and the lambda leaves the pointer in dialog for the checks
        // below; the ASSERT keeps a null one from being used.
        ASSERT_TRUE(waitUntil([&] { return (dialog = host->window()->findChild<AppDialog*>("fbrSandboxResult")) && dialog->isVisible(); }));
        EXPECT_EQ(dialog->titleLabel()->text(), c.title);
        EXPECT_EQ(dialog->findChild<QLabel*>("fbrSandboxResultMessage")->text(), c.shownMessage);
        // Checked while the dialog is still open: the button must already have its usual text back
        // and be ready for another run.
        EXPECT_EQ(find<KitButton>("fbrRunSandboxTest")->text(), "Run Sandbox Test Ping");
        EXPECT_TRUE(find<KitButton>("fbrRunSandboxTest")->isEnabled());
        dialog->accept();
        settle();
    }
    EXPECT_EQ(source.tests, 3);

    // The chip follows the profile's sandboxTested flag, so a published profile is enough to
    // change it, without another test run.
    FbrSettingsModel tested = *source.stored;
    tested.sandboxTested = true;
    source.publish(tested);
    settle();
    EXPECT_EQ(text("fbrSandboxChip"), "Sandbox Verified (Tested)");
}

TEST_F(FbrSettingsScreenTest, TheAuditTabShowsEachCallWithItsBadge)
{
    source.stored = FakeFbrSource::enabledProfile();
    open();
    // Index 1 is the audit tab, and switching to it is what triggers the one reload counted below.
    find<QTabBar>("fbrDeskTabs")->setCurrentIndex(1);
    settle();
    EXPECT_EQ(source.reloads, 1) << "the list is read when the tab opens";
    EXPECT_TRUE(shown("fbrAuditEmpty"));
    EXPECT_EQ(text("fbrAuditEmpty"), "No FBR API logs found yet.");

    source.rowsError = QStringLiteral("no active business");
    emit source.logsChanged();
    settle();
    EXPECT_EQ(text("fbrAuditError"), "Error loading audit logs: no active business");

    struct Case {
        const char* status;
        QColor colour;
    } cases[] = {{"accepted", QColor(0x16, 0xA3, 0x4A)}, {"success", QColor(0x16, 0xA3, 0x4A)},
                 {"offline_queued", QColor(0xEA, 0x58, 0x0C)}, {"pending_upload", QColor(0xEA, 0x58, 0x0C)},
                 {"rejected", QColor(0xDC, 0x26, 0x26)}, {"failed", QColor(0xDC, 0x26, 0x26)}};
    // The error is removed before the rows go in, so that the list can take its place.
    source.rowsError.clear();
    source.rows.clear();
    for (const Case& c : cases) {
        // No endpoint is set on the row, which the check for a missing endpoint line depends on.
        FbrAuditLogModel row;
        row.id = QString::fromLatin1(c.status);
        row.status = QString::fromLatin1(c.status);
        row.action = QStringLiteral("invoice_submit");
        row.invoiceNumber = QStringLiteral("INV-00017");
        row.responsePayload = QStringLiteral("{\"InvoiceNumber\":\"\",\"Response\":\"%1\"}").arg(row.status);
        row.createdAt = QDateTime(QDate(2026, 3, 4), QTime(14, 5, 9));
        source.rows.append(row);
    }
    emit source.logsChanged();
    settle();
    const QList<FbrAuditCard*> cards = find<QWidget>("fbrAuditTab")->findChildren<FbrAuditCard*>();
    // Cards and cases are matched by position, so the cards must keep the order of the source's
    // rows, and the counts must agree before cases[i] is read.
    ASSERT_EQ(cards.size(), std::size(cases));
    for (int i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(cases[i].status);
        auto* badge = cards[i]->findChild<QLabel*>("fbrAuditStatus");
        // The status is only put in capitals and keeps its underscore, "OFFLINE_QUEUED", while the
        // action also swaps it for a space: "invoice_submit" becomes "INVOICE SUBMIT".
        EXPECT_EQ(badge->text(), QString::fromLatin1(cases[i].status).toUpper());
        // The colour is compared as text in the form QColor::name() gives, so the green of an
        // accepted call reads "#16a34a".
        EXPECT_EQ(badge->property("badgeColour").toString(), cases[i].colour.name());
        EXPECT_EQ(cards[i]->findChild<QLabel*>("fbrAuditAction")->text(), "INVOICE SUBMIT");
        EXPECT_EQ(cards[i]->findChild<QLabel*>("fbrAuditInvoice")->text(), "Invoice: INV-00017");
        EXPECT_EQ(cards[i]->findChild<QLabel*>("fbrAuditEndpoint"), nullptr) << "no endpoint, no line";
        // Only the date is fixed here; the form of the time after it is left open.
        EXPECT_TRUE(cards[i]->findChild<QLabel*>("fbrAuditTime")->text().startsWith("04 Mar 2026"));
    }

    // A long answer takes at most four lines, cut with an ellipsis.
    source.rows = {source.rows[0]};
    source.rows[0].responsePayload = QString(400, u'x');
    emit source.logsChanged();
    settle();
    const QString payload = find<QWidget>("fbrAuditTab")->findChild<QLabel*>("fbrAuditPayload")->text();
    // Three line breaks make four lines. The 400 letters contain no space, so the text has to be
    // broken inside a word, and the breaks are part of the label's text.
    EXPECT_EQ(payload.count(u'\n'), 3);
    EXPECT_TRUE(payload.endsWith(u'…'));
}

TEST_F(FbrSettingsScreenTest, PicturesAtFullWidthAndInUrdu)
{
    FbrSettingsModel profile = FakeFbrSource::enabledProfile();
    profile.mallLocation = profile.isTier1Retailer = true;
    source.stored = profile;
    source.waiting = 2;
    // Every field, drop-down and button of the wizard lies inside the window, the stacked steps too.
    const auto inside = [](QWidget& shown) -> QWidget* {
        QList<QWidget*> controls;
        for (LabeledField* field : shown.findChildren<LabeledField*>())
            controls << field;
        // Buttons that are hidden are left out, since the place of a hidden widget says nothing
        // about the layout; the fields and the category box are all checked.
        for (KitButton* button : shown.findChildren<KitButton*>())
            if (button->isVisibleTo(&shown))
                controls << button;
        controls << shown.findChild<QComboBox*>("fbrCategory");
        // Makes sure the loop below really has the wizard's fields to check and does not pass on
        // an empty list.
        EXPECT_EQ(shown.findChildren<LabeledField*>().size(), 5);
        for (QWidget* control : controls) {
            const QRect at(control->mapTo(&shown, QPoint(0, 0)), control->size());
            EXPECT_GE(at.left(), 0) << control->objectName().toStdString() << " at " << shown.width() << " px";
            EXPECT_LE(at.right(), shown.width()) << control->objectName().toStdString() << " at " << shown.width() << " px";
        }
        // Below 650 px the two inputs of a row stand one under the other.
        auto* ntn = shown.findChild<QWidget*>("fbrNtn");
        auto* strn = shown.findChild<QWidget*>("fbrStrn");
        // The comparison is strict, so at exactly kStackBelow the inputs still stand side by side.
        // Equal tops mean one row, a lower STRN means stacked.
        if (shown.width() < FbrSettingsScreen::kStackBelow)
            EXPECT_GT(strn->mapTo(&shown, QPoint()).y(), ntn->mapTo(&shown, QPoint()).y());
        else
            EXPECT_EQ(strn->mapTo(&shown, QPoint()).y(), ntn->mapTo(&shown, QPoint()).y());
        return nullptr;
    };
    renderLooks(QStringLiteral("fbr_settings"), [] { return new FbrSettingsScreen; }, inside, kWindowLooks);

    chooseLanguage(QStringLiteral("ur"));
    open();
    EXPECT_EQ(text("fbrDeskTitle"), translate(QStringLiteral("FBR Digital Invoicing Integration (REZ)")));
    // Needed beside the check above: if translate() gave the English text back, both sides there
    // would be equal and the title would pass untranslated.
    EXPECT_NE(text("fbrDeskTitle"), "FBR Digital Invoicing Integration (REZ)");
    EXPECT_EQ(host->findChild<FbrSettingsScreen*>()->layoutDirection(), Qt::RightToLeft);
    const QStringList english = englishTextsShown(host.get());
    EXPECT_TRUE(english.isEmpty()) << english.join(" | ").toStdString();
    // The language outlives this screen, so it is set back for the tests that follow. The checks
    // since the switch to Urdu are all EXPECTs, which do not end the test, so a failed one still
    // lets this line run.
    chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv::test
