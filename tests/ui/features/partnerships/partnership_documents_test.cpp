// The workspace's reports, agreements and audit log tabs: the deed dialog refuses a blank title,
// saves once however often it is pressed and keeps a failed save open with its reason; the audit
// rows name their actor; the distribution report prints the newest calculation (with its rows,
// or none) or says why it did not.
#include "core/documents/report_theme.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/platform/plugin_registry.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/agreement_dialog.h"
#include "features/partnerships/widgets/partnership_agreements_tab.h"
#include "features/partnerships/widgets/partnership_audit_list.h"
#include "features/partnerships/widgets/partnership_audit_tab.h"
#include "features/partnerships/widgets/partnership_dialog.h"
#include "features/partnerships/widgets/partnership_tab_states.h"
#include "features/partnerships/widgets/partnership_reports_tab.h"
#include "l10n/locale_notifier.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "support/money_printer.h"
#include "support/pdf_tools.h"
#include "support/test_paths.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

using test::rs;

const QDateTime kNow(QDate(2026, 12, 21), QTime(9, 30));

// The page a tab lives on, as the workspace gives it: its scope, the business's name, and a count
// of the summary prints it was asked for.
class TestWorkspace : public QWidget, public PartnershipWorkspace {
public:
    // The scope is kept by reference and must outlive the page, which is why the fixture destroys
    // the page before its base class tears down.
    explicit TestWorkspace(ProviderScope& scope) : m_scope(scope)
    {
        // The workspace follows the language; the test's language sets the application's too.
        setLayoutDirection(qApp->layoutDirection());
        // The layout takes this page as its parent and is owned by it. Zero margins leave the tab
        // the page's full width, so a 400 px page tests the tab at 400 px.
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
    }
    // Builds a tab of the given type and brings it to the state of an open one. It works for a
    // type whose constructor takes the workspace and a parent widget, and which has setPartnership
    // and setOnScreen.
    template <typename Tab>
    Tab* addTab(const PartnershipModel& partnership)
    {
        // The page is passed twice, once as the workspace the tab calls back into and once as the
        // Qt parent that owns and deletes it.
        auto* tab = new Tab(*this, this);
        layout()->addWidget(tab);
        // The partnership is set before the tab is told it is on screen, so the tab already knows
        // whose records to show when it becomes active.
        tab->setPartnership(partnership);
        tab->setOnScreen(true);
        return tab;
    }

    QWidget* page() override { return this; }
    ProviderScope& scope() override { return m_scope; }
    QString businessName() const override { return QStringLiteral("Ali Traders"); }
    // The lock and seeding answers are fixed: the period stays locked whatever setPeriodLocked is
    // given, and seeding does nothing, so neither can alter the rows a test counts.
    bool periodLocked() const override { return true; }
    bool setPeriodLocked(bool) override { return true; }
    bool isSeeding() const override { return false; }
    void seedDemoData() override {}
    void printPartnershipSummary() override { ++summaryPrints; }

    // Raised by printPartnershipSummary in place of a real print, so a test can tell that the
    // reports tab handed the request over.
    int summaryPrints = 0;

private:
    ProviderScope& m_scope;
};

// GoogleTest builds a fresh fixture for each test, so the fields below start anew every time. The
// fake plugins are reached through process-wide accessors and do not, so SetUp puts them into a
// known state.
class PartnershipDocumentsTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because context(), and with it scope(), repo() and db(), is
        // used by the lines below.
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
        // The clock is installed before anything is written, so rows stamped with the current time
        // get the test's moment and not the machine's.
        clock = std::make_unique<test::FakeClock>(kNow);
        // The business id is read before the partnership is filled in, because the partnership,
        // partners and calculations all carry it.
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
        ASSERT_TRUE(test::run(repo().ensureTablesCreated()).ok());
        partnership.id = QStringLiteral("PSHIP_1");
        partnership.businessId = business;
        partnership.name = QStringLiteral("Raza Wholesale Partnership");
        partnership.code = QStringLiteral("PART-202612-001");
        // Thirty days before the fixed moment is 21 November 2026, so the partnership already
        // exists when December's calculation is made.
        partnership.startDate = kNow.addDays(-30);
        partnership.createdAt = kNow.addDays(-30);
        ASSERT_TRUE(test::run(repo().createPartnership(partnership)).ok());
        // What the test writes comes after the partnership's own row.
        clock->advance(std::chrono::seconds(60));
        // The fake printer is shared through the plugin registry, so jobs or a failure text left
        // by an earlier test would otherwise show up in this one.
        printing().jobs.clear();
        printing().dialogFailsWith.clear();
    }
    void TearDown() override
    {
        // The order matters: the widgets go while their scope still exists, then queued events and
        // the mirror's remaining work finish, and only then are the language, the clock and the
        // base class put back.
        workspace.reset();
        test::settle();
        test::run(repo().mirror().settled());
        test::chooseLanguage(QStringLiteral("en"));
        clock.reset();
        ScreenTest::TearDown();
    }

    ProviderScope& scope() { return context().scope(); }
    PartnershipRepository& repo() { return partnershipRepositoryProvider(scope()); }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    static test::FakePrinting& printing() { return *PluginRegistry::instance().get<test::FakePrinting>(plugin_names::printing); }

    // Stores one partner with an opening capital in whole rupees. The ASSERT leaves only this
    // helper, not the calling test, so a failure is recorded but the test goes on.
    void addPartner(const QString& name, qint64 capital)
    {
        PartnerModel p;
        // The counter is raised here, and the code and creation time below use the raised value.
        // The first partner therefore gets PTR_1, PTR-001 (padded to three digits) and a creation
        // time one second past the base.
        p.id = QStringLiteral("PTR_%1").arg(++partners);
        p.partnershipId = partnership.id;
        p.businessId = business;
        p.code = QStringLiteral("PTR-%1").arg(partners, 3, 10, QLatin1Char('0'));
        p.fullName = name;
        p.joiningDate = kNow.addDays(-30);
        // One second per partner gives each a distinct creation time in the order they were added,
        // so no two tie when sorted by time.
        p.createdAt = kNow.addDays(-30).addSecs(partners);
        ASSERT_TRUE(test::run(repo().createPartner(p, rs(capital))).ok());
    }
    void addPartners()
    {
        // The capitals add up to 1,000,000, which makes the partners' stakes 50, 30 and 20
        // percent.
        addPartner(QStringLiteral("Ali Raza"), 500'000);
        addPartner(QStringLiteral("Khalid Mehmood"), 300'000);
        addPartner(QStringLiteral("Sana Tariq"), 200'000);
    }
    // A month's approved calculation: 235,000 net, 10% kept, 211,500 to share.
    ProfitCalculationModel addCalculation(const QString& id, const QString& title, QDate month, int createdAfter)
    {
        // Net profit is 850,000 - 480,000 - 120,000 - 15,000 = 235,000. Ten percent of it, 23,500,
        // is retained, which leaves the 211,500 the printed statements are checked for.
        ProfitCalculationModel c;
        c.id = id;
        c.partnershipId = partnership.id;
        c.businessId = business;
        c.periodTitle = title;
        c.startDate = QDateTime(month, QTime(0, 0));
        // Stepping one month on and one day back finds the month's last day whatever its length: 1
        // November becomes 1 December, then 30 November.
        c.endDate = QDateTime(month.addMonths(1).addDays(-1), QTime(23, 59));
        c.revenue = rs(850'000);
        c.cogs = rs(480'000);
        c.operatingExpenses = rs(120'000);
        c.otherExpenses = rs(15'000);
        c.retainedProfitPercent = 10;
        c.status = QStringLiteral("approved");
        // The offset in seconds from kNow decides which calculation is newest; the month it covers
        // plays no part in this value.
        c.createdAt = kNow.addSecs(createdAfter);
        // EXPECT is used because ASSERT cannot return from a function that has a result. A failed
        // save is recorded and the model is still returned.
        EXPECT_TRUE(test::run(repo().saveProfitCalculation(c)).ok());
        return c;
    }
    // Goes through the repository's own two steps, a preview worked out from the stored partners
    // and then its execution, so addPartners must have run first for there to be anyone to share
    // with.
    void distribute(const ProfitCalculationModel& c)
    {
        const auto people = test::run(repo().getPartners(partnership.id));
        ASSERT_TRUE(people.ok());
        const auto preview = test::run(repo().computeDistributionPreview(c, *people.value));
        ASSERT_TRUE(preview.ok()) << preview.error.toStdString();
        ASSERT_TRUE(test::run(repo().executeProfitDistribution(c, *preview.value)).ok());
    }
    void addAgreement(const QString& title, const QString& version, const QString& terms, int createdAfter)
    {
        // Writes a deed without opening the dialog. The offset from kNow sets the deed's time, so
        // a larger one makes a newer deed.
        AgreementDocumentModel a = agreement_dialog::agreementFrom(partnership.id, title, version, terms, kNow.addSecs(createdAfter));
        ASSERT_TRUE(test::run(repo().saveAgreement(a)).ok());
    }

    template <typename Tab>
    Tab* open(int width = 1366, int height = 768)
    {
        // Assigning a new page destroys the previous one with its tab, so a tab pointer from an
        // earlier call must not be used after this.
        workspace = std::make_unique<TestWorkspace>(scope());
        // The tab receives the fixture's partnership as it stands now, so a test that wants a
        // changed field must set it before opening.
        Tab* tab = workspace->addTab<Tab>(partnership);
        workspace->resize(width, height);
        workspace->show();
        test::settle();
        return tab;
    }
    // Waits until the list shows its answer, not its spinner.
    static bool settledStates(const PartnershipTabStates* states)
    {
        // Empty, content and failed all count as settled. A caller that needs a particular one
        // must check shown() itself.
        return test::waitUntil([&] { return states->shown() != PartnershipTabStates::loading; });
    }

    PartnershipDialog* agreementDialog() const
    {
        // Only a visible dialog counts, because a closed one may still be a child of the page.
        // This lets the same call tell both that a dialog has opened and that it has closed.
        for (auto* d : workspace->findChildren<PartnershipDialog*>("agreementDialog"))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Opens "Add Agreement Document" from the tab's button.
    PartnershipDialog* pressAdd(AgreementsTab* tab)
    {
        tab->addButton()->click();
        // The wait is an EXPECT since the method returns a pointer. If no dialog appears the
        // result is null, so callers assert on it before use.
        EXPECT_TRUE(test::waitUntil([&] { return agreementDialog() != nullptr; }));
        return agreementDialog();
    }
    static void type(PartnershipDialog* dialog, const char* field, const QString& text)
    {
        // Replaces the whole text of the field instead of sending key presses. The name must be
        // the object name of a LabeledField inside the dialog, because the lookup is not checked.
        dialog->findChild<LabeledField*>(QLatin1String(field))->setText(text);
    }
    QList<AgreementDocumentModel> storedAgreements()
    {
        // A read that fails gives an empty list here, the same as a partnership with no deeds.
        const auto stored = test::run(repo().getAgreements(partnership.id));
        return stored.value.value_or(QList<AgreementDocumentModel>{});
    }
    QStringList shownTitles(AgreementsTab* tab)
    {
        QStringList titles;
        // Collects the title labels in the order of the widget tree. The tests take the first as
        // the newest deed's card.
        for (auto* l : tab->findChildren<QLabel*>("agreementTitle"))
            titles << l->text();
        return titles;
    }

    // Presses the distribution report and waits until it is done.
    bool printDistribution(PartnershipReportsTab* tab)
    {
        // A true result means only that the tab has finished, whether it printed, failed or had
        // nothing to print. The outcome is read from the printer's jobs and the snack bar.
        tab->findChild<QAbstractButton*>("reportsDistributionEntry")->click();
        return test::waitUntil([&] { return !tab->isPrinting(); });
    }

    std::unique_ptr<test::FakeClock> clock;
    std::unique_ptr<TestWorkspace> workspace;
    QString business;
    PartnershipModel partnership;
    // Numbers the partners added in this test; addPartner raises it before use, so numbering
    // starts at 1.
    int partners = 0;
};

TEST_F(PartnershipDocumentsTest, TheDeedDialogSavesWhatIsTypedTrimmedOrRefusesABlankTitle)
{
    // In the three typed columns a null string means the field is left as it opened, while a
    // non-null one is typed even when it has no characters. That is how the last case clears the
    // version instead of keeping 1.0.
    const struct {
        const char* what;
        QString title;
        QString version;
        QString terms;
        // Empty: refused at the title.
        QString savedTitle;
        QString savedVersion;
        QString savedTerms;
    } cases[] = {
        {"the texts as they open", QString(), QString(), QString(), QStringLiteral("Partnership Agreement Deed"), QStringLiteral("1.0"), QString()},
        {"a title of blanks only", QStringLiteral("   "), QStringLiteral("2.0"), QStringLiteral("Clause 1"), QString(), QString(), QString()},
        {"the version cleared", QStringLiteral("  Capital Deed "), QStringLiteral(""), QStringLiteral("  1. Capital shares.\n2. Banking.  "),
         QStringLiteral("Capital Deed"), QString(), QStringLiteral("1. Capital shares.\n2. Banking.")},
    };
    AgreementsTab* tab = open<AgreementsTab>();
    ASSERT_TRUE(settledStates(tab->states()));
    EXPECT_EQ(test::labelText(tab, "agreementsEmpty"), "No agreement deeds recorded.");
    // Counts the deeds accepted so far. A refused case leaves it alone, so it is also the number
    // of rows and cards expected at any point.
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PartnershipDialog* dialog = pressAdd(tab);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->titleLabel()->text(), "Add Agreement Document");
        auto* title = dialog->findChild<LabeledField*>("agreementTitleField");
        // Checked in every round, so text typed in the refused case must not reappear when the
        // dialog is opened for the next one.
        EXPECT_EQ(title->text(), "Partnership Agreement Deed") << "fresh inputs at each opening";
        EXPECT_EQ(dialog->findChild<LabeledField*>("agreementVersionField")->text(), "1.0");
        if (!c.title.isNull())
            type(dialog, "agreementTitleField", c.title);
        if (!c.version.isNull())
            type(dialog, "agreementVersionField", c.version);
        if (!c.terms.isNull())
            type(dialog, "agreementTermsField", c.terms);
        dialog->saveButton()->click();
        if (c.savedTitle.isEmpty()) {
            test::settle();
            EXPECT_TRUE(dialog->isVisible()) << "a blank title keeps the dialog open";
            EXPECT_EQ(title->error(), "Enter the deed's title.") << "said where it is typed";
            EXPECT_EQ(title->text(), c.title) << "the inputs stay as typed";
            // Comparing with the count, not with zero, shows that the refusal added no row to the
            // deed saved by the case before it.
            EXPECT_EQ(storedAgreements().size(), saved);
            // The refused dialog is closed by hand, because the next round's pressAdd would
            // otherwise find it still visible.
            dialog->reject();
            test::settle();
            continue;
        }
        ASSERT_TRUE(test::waitUntil([&] { return agreementDialog() == nullptr; }));
        ++saved;
        const QList<AgreementDocumentModel> stored = storedAgreements();
        ASSERT_EQ(stored.size(), saved);
        // The repository lists the newest deed first, so the first entry is the one just saved.
        const AgreementDocumentModel& deed = stored.first();
        EXPECT_EQ(deed.title, c.savedTitle);
        EXPECT_EQ(deed.version, c.savedVersion);
        // Only the outer blanks are trimmed. The line break between the two clauses must survive.
        EXPECT_EQ(deed.termsContent, c.savedTerms);
        EXPECT_EQ(deed.status, "approved");
        EXPECT_FALSE(deed.documentUrl.has_value());
        // The fake clock does not move by itself, so the deed's time can be compared exactly.
        EXPECT_EQ(deed.effectiveDate, clock->now());
        EXPECT_TRUE(deed.id.startsWith("AGR_")) << deed.id.toStdString();
        // The list and the audit rows are read again after the write.
        ASSERT_TRUE(test::waitUntil([&] { return shownTitles(tab).size() == saved; }));
        EXPECT_EQ(shownTitles(tab).first(), c.savedTitle);
        // Moves on a minute so that the next deed is strictly newer and comes first in the list.
        // The first deed is saved at 09:31 and the last at 09:32.
        clock->advance(std::chrono::seconds(60));
    }
    const auto& audit = auditLogsProvider(scope()).state();
    // One row comes from creating the partnership in SetUp and one from each saved deed, so two
    // saves give three. The refused case must add none.
    ASSERT_TRUE(test::waitUntil([&] { return audit.loaded() && audit.value->size() == 1 + saved; }));
    EXPECT_EQ(audit.value->first().action, "SAVE_AGREEMENT");
    // The card of the deed with no version: "v" alone, its date and status in capitals.
    EXPECT_EQ(tab->findChild<QLabel*>("agreementVersion")->text(), "v");
    EXPECT_EQ(tab->findChild<QLabel*>("agreementFacts")->text(), "Effective Date: 21 Dec 2026 • Status: APPROVED");
}

TEST_F(PartnershipDocumentsTest, ADoublePressSavesOneDeedAndAFailedSaveStaysOpenWithWhy)
{
    AgreementsTab* tab = open<AgreementsTab>();
    ASSERT_TRUE(settledStates(tab->states()));

    // The database refuses the row: the dialog stays with its inputs and says why.
    db().run("CREATE TRIGGER refuse_deeds BEFORE INSERT ON partnership_agreements BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
    PartnershipDialog* dialog = pressAdd(tab);
    ASSERT_NE(dialog, nullptr);
    type(dialog, "agreementTitleField", QStringLiteral("Sharing Deed"));
    dialog->saveButton()->click();
    // Waits for the save to end, not for the dialog to close, since here it is expected to stay
    // open.
    ASSERT_TRUE(test::waitUntil([&] { return !dialog->isRunning(); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->errorLine()->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->errorLine()->text().contains("the disk is full")) << dialog->errorLine()->text().toStdString();
    EXPECT_EQ(dialog->findChild<LabeledField*>("agreementTitleField")->text(), "Sharing Deed");
    EXPECT_TRUE(storedAgreements().isEmpty());
    EXPECT_TRUE(dialog->saveButton()->isEnabled()) << "ready to try again";

    // Pressed twice: one deed.
    db().run("DROP TRIGGER refuse_deeds");
    // Both clicks are sent before the test waits for anything, so the second arrives without the
    // test having seen the first save finish.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return agreementDialog() == nullptr; }));
    const QList<AgreementDocumentModel> stored = storedAgreements();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().title, "Sharing Deed");
    ASSERT_TRUE(test::waitUntil([&] { return shownTitles(tab) == QStringList{"Sharing Deed"}; }));
}

TEST_F(PartnershipDocumentsTest, AuditRowsShowTheirCodeDetailsActorAndTime)
{
    AuditLogsTab* tab = open<AuditLogsTab>();
    ASSERT_TRUE(settledStates(tab->states()));
    ASSERT_EQ(tab->states()->shown(), PartnershipTabStates::content) << "creating the partnership wrote its row";

    // Written by SQL to control the actor and time exactly. 3,600 seconds after 09:30 is the 10:30
    // shown on the card.
    db().run("INSERT INTO partnership_audit_logs (id, partnership_id, action, entity_type, details, performed_by, created_at) "
             "VALUES ('AUD_SIGNED', ?, 'RECORD_PAYOUT', 'Payout', 'Paid PKR 5000.00 to Ali Raza', 'Finance Manager', ?)",
             {partnership.id, kNow.addSecs(3600).toString(Qt::ISODateWithMs)});
    // Leaves out performed_by, so the card has to fall back to Admin. 7,200 seconds after 09:30
    // makes it 11:30, the newest row.
    db().run("INSERT INTO partnership_audit_logs (id, partnership_id, action, entity_type, details, created_at) "
             "VALUES ('AUD_NOBODY', ?, 'SAVE_AGREEMENT', 'Agreement', 'Saved agreement document', ?)",
             {partnership.id, kNow.addSecs(7200).toString(Qt::ISODateWithMs)});
    // The rows were inserted behind the provider's back, so it has to be told to read again. The
    // expected three are these two and the one from creating the partnership.
    auditLogsProvider(scope()).invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return tab->list()->rowsShown() == 3; }));
    test::settle();

    const struct {
        const char* key;
        const char* action;
        const char* details;
        const char* actor;
    } rows[] = {
        {"AUD_NOBODY", "SAVE_AGREEMENT", "Saved agreement document", "Actor: Admin • 21/12/2026 11:30"},
        {"AUD_SIGNED", "RECORD_PAYOUT", "Paid PKR 5000.00 to Ali Raza", "Actor: Finance Manager • 21/12/2026 10:30"},
    };
    const QList<AuditCard*> shown = tab->list()->shownCards();
    // Guards the indexing below. The third card, for the partnership's creation, is counted but
    // its texts are not compared.
    ASSERT_GE(shown.size(), 3);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(rows[i].key);
        // Comparing the card at this position with the card found by its key checks the order as
        // well as the presence of the row.
        EXPECT_EQ(shown[i], tab->list()->shownCard(QLatin1String(rows[i].key))) << "newest first";
        EXPECT_EQ(shown[i]->findChild<ElidedLabel*>("auditCardAction")->fullText(), rows[i].action);
        EXPECT_EQ(shown[i]->findChild<ElidedLabel*>("auditCardDetails")->fullText(), rows[i].details);
        EXPECT_EQ(shown[i]->findChild<ElidedLabel*>("auditCardActor")->fullText(), QString::fromUtf8(rows[i].actor));
    }

    // In Urdu the codes and details stay as stored; only the words around them change.
    test::chooseLanguage(QStringLiteral("ur"));
    // The row has no actor set, so this also covers the translated fallback name.
    PartnershipAuditModel row;
    row.action = QStringLiteral("RECORD_PAYOUT");
    row.createdAt = kNow;
    EXPECT_EQ(AuditCard::actorLine(row), QString::fromUtf8("کرنے والا: ایڈمن • 21/12/2026 09:30"));
}

TEST_F(PartnershipDocumentsTest, AFailedReadShowsWhyInPlaceOfTheLists)
{
    AuditLogsTab* audit = open<AuditLogsTab>();
    ASSERT_TRUE(settledStates(audit->states()));
    db().run("DROP TABLE partnership_audit_logs");
    db().run("DROP TABLE partnership_agreements");
    // The audit tab has already shown its rows, so only a fresh read can meet the missing table.
    auditLogsProvider(scope()).invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return audit->states()->shown() == PartnershipTabStates::failed; }));
    EXPECT_TRUE(test::labelText(audit, "auditLogsError").startsWith("Error: ")) << test::labelText(audit, "auditLogsError").toStdString();
    // This replaces the page and destroys the audit tab. The agreements tab is opened for the
    // first time after its table was dropped, so it needs no invalidate.
    AgreementsTab* agreements = open<AgreementsTab>();
    ASSERT_TRUE(test::waitUntil([&] { return agreements->states()->shown() == PartnershipTabStates::failed; }));
    EXPECT_TRUE(test::labelText(agreements, "agreementsError").startsWith("Error: "));
}

TEST_F(PartnershipDocumentsTest, TheDistributionReportPrintsTheNewestCalculationOrSaysWhyNot)
{
    addPartners();
    PartnershipReportsTab* tab = open<PartnershipReportsTab>();

    // No calculation: said, nothing printed.
    ASSERT_TRUE(printDistribution(tab));
    EXPECT_EQ(SnackBar::lastText(), "No calculation available to print.");
    EXPECT_TRUE(printing().jobs.isEmpty());

    // A distributed month, then a newer one never distributed: the newer prints, with no rows.
    const ProfitCalculationModel november = addCalculation(QStringLiteral("CALC_NOV"), QStringLiteral("November 2026"), QDate(2026, 11, 1), 0);
    // Only November is distributed, so partner rows in the next print could come from nowhere but
    // the wrong calculation.
    distribute(november);
    addCalculation(QStringLiteral("CALC_DEC"), QStringLiteral("December 2026"), QDate(2026, 12, 1), 60);
    // The first press has already read an empty list, so without this the tab could go on
    // answering from it.
    profitCalculationsProvider(scope()).invalidate();
    // The last message is still the one about no calculation. It is cleared so that the check for
    // silence after a good print means something.
    SnackBar::clearLast();
    ASSERT_TRUE(printDistribution(tab));
    ASSERT_EQ(printing().jobs.size(), 1) << SnackBar::lastText().toStdString();
    EXPECT_EQ(printing().jobs[0].jobName, "Profit_Distribution_Statement");
    EXPECT_EQ(SnackBar::lastText(), QString()) << "a print says nothing more";
    // The text checks run only when the PDF's text could be extracted. The number of jobs and the
    // job name are checked either way.
    if (const std::optional<QString> text = test::foldedPdfText(printing().jobs[0].pdf)) {
        const QString flat = text->simplified();
        EXPECT_TRUE(flat.contains("December 2026")) << flat.toStdString();
        EXPECT_TRUE(flat.contains("REF: CALC_DEC"));
        EXPECT_TRUE(flat.contains("PKR 211500.00")) << "its distributable profit";
        EXPECT_FALSE(flat.contains("Ali Raza")) << "never distributed: no rows";
    }

    // Once December is distributed too, its rows print with the partners and the totals.
    db().run("DELETE FROM partnership_profit_calculations WHERE id = 'CALC_DEC'");
    profitCalculationsProvider(scope()).invalidate();
    printing().jobs.clear();
    ASSERT_TRUE(printDistribution(tab));
    ASSERT_EQ(printing().jobs.size(), 1);
    if (const std::optional<QString> text = test::foldedPdfText(printing().jobs[0].pdf)) {
        const QString flat = text->simplified();
        for (const char* want : {"November 2026", "Ali Traders", "Ali Raza", "Khalid Mehmood", "Sana Tariq", "Total Distributable Profit",
                                 "PKR 211500.00", "PKR 235000.00"})
            EXPECT_TRUE(flat.contains(QString::fromUtf8(want))) << want << "\n" << flat.toStdString();
    }

    // A printer that takes nothing: said, in red.
    printing().jobs.clear();
    printing().dialogFailsWith = QStringLiteral("The printer is offline");
    ASSERT_TRUE(printDistribution(tab));
    // The message joins a fixed opening with the printer's own reason; both parts are checked, so
    // the cause is not lost.
    EXPECT_TRUE(SnackBar::lastText().startsWith("The distribution report was not printed: ")) << SnackBar::lastText().toStdString();
    EXPECT_TRUE(SnackBar::lastText().contains("The printer is offline")) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);

    // The summary entry hands over to the workspace's own print.
    tab->findChild<QAbstractButton*>("reportsSummaryEntry")->click();
    EXPECT_EQ(workspace->summaryPrints, 1);
}

// The distribution statement is printed in the tab's partnership's currency.
TEST_F(PartnershipDocumentsTest, TheDistributionReportPrintsInThePartnershipsCurrency)
{
    addPartners();
    distribute(addCalculation(QStringLiteral("CALC_NOV"), QStringLiteral("November 2026"), QDate(2026, 11, 1), 0));
    // Changed only on the model in memory, after the rows were stored, and before open() hands it
    // to the tab. The statement must therefore take its currency from the tab's partnership.
    partnership.currency = QStringLiteral("USD");
    PartnershipReportsTab* tab = open<PartnershipReportsTab>();
    ASSERT_TRUE(printDistribution(tab));
    ASSERT_EQ(printing().jobs.size(), 1) << SnackBar::lastText().toStdString();
    if (const std::optional<QString> text = test::foldedPdfText(printing().jobs[0].pdf)) {
        const QString flat = text->simplified();
        EXPECT_TRUE(flat.contains("USD 211500.00")) << flat.toStdString();
        EXPECT_TRUE(flat.contains("Net Payable (USD)")) << flat.toStdString();
        // No rupee label may be left anywhere, which catches a heading or total that still uses
        // the default currency.
        EXPECT_FALSE(flat.contains("PKR")) << flat.toStdString();
    }
}

TEST_F(PartnershipDocumentsTest, PicturesEmptyLoadedAndInUrdu)
{
    // Turns a tab maker into a function that builds a new page on every call, since each look
    // needs its own widget. The maker is captured by value because it must outlive this call. The
    // page has no parent, so whoever calls the function owns it.
    auto build = [this](std::function<void(TestWorkspace&)> makeTab) -> std::function<QWidget*()> {
        return [this, makeTab]() -> QWidget* {
            auto* page = new TestWorkspace(scope());
            makeTab(*page);
            return page;
        };
    };
    auto agreements = build([this](TestWorkspace& page) { page.addTab<AgreementsTab>(partnership); });
    auto audit = build([this](TestWorkspace& page) { page.addTab<AuditLogsTab>(partnership); });
    auto reports = build([this](TestWorkspace& page) { page.addTab<PartnershipReportsTab>(partnership); });
    // In each row the first flag is set for the dark looks and the second for the Urdu ones,
    // followed by width and height in pixels.
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    static constexpr Look kLoaded[] = {{"en_phone", false, false, 400, 800},     {"ur_phone", false, true, 400, 800},
                                       {"en_desktop", false, false, 1366, 768},  {"ur_desktop", false, true, 1366, 768},
                                       {"dark_desktop", true, false, 1366, 768}, {"dark_phone", true, false, 400, 800}};

    // Read once before the pictures, so each tab shows its answer as it is built.
    auto read = [this] {
        // Both providers are dropped before either is waited for, so the wait cannot be met by an
        // answer from before the latest writes.
        agreementsListProvider(scope()).invalidate();
        auditLogsProvider(scope()).invalidate();
        ASSERT_TRUE(test::waitUntil([&] { return agreementsListProvider(scope()).state().loaded() && auditLogsProvider(scope()).state().loaded(); }));
    };
    // Creating the partnership in SetUp left an audit row, so the table is emptied to get a true
    // empty state. The read below must follow, as the delete bypasses the provider.
    db().run("DELETE FROM partnership_audit_logs");
    read();
    renderLooks(QStringLiteral("partnership_agreements_empty"), agreements, {}, kWindowLooks);
    renderLooks(QStringLiteral("partnership_audit_empty"), audit, {}, kWindowLooks);

    addPartners();
    addAgreement(QStringLiteral("Partnership Agreement & Profit Sharing Deed"), QStringLiteral("1.0"),
                 QStringLiteral("1. Title and Nature: The partners agree to operate under \"Raza Wholesale Partnership\".\n"
                                "2. Capital Contributions:\n   - Ali Raza: PKR 500,000 (Initial)\n   - Khalid Mehmood: PKR 300,000 (Initial)\n"
                                "3. Profit and Loss Allocation: in proportion to eligible capital balances."),
                 0);
    // This deed has no terms and is a minute newer, so the pictures show a card without terms
    // beside one with several lines.
    addAgreement(QStringLiteral("Addendum: Banking Signatories"), QStringLiteral("1.1"), QString(), 60);
    read();
    renderLooks(QStringLiteral("partnership_agreements"), agreements, {}, kLoaded);
    renderLooks(QStringLiteral("partnership_audit"), audit, {}, kLoaded);
    renderLooks(QStringLiteral("partnership_reports"), reports, {}, kLoaded);
    // The extra function runs on the built page, opens the dialog from the tab's button and
    // returns the dialog in place of the page.
    renderLooks(QStringLiteral("partnership_agreement_dialog"), agreements, [this](QWidget& page) -> QWidget* {
        auto* tab = page.findChild<AgreementsTab*>();
        tab->addButton()->click();
        test::settle();
        return page.findChild<PartnershipDialog*>("agreementDialog");
    }, kWindowLooks);

    // At 400 px nothing reaches past the window's edge, not even inside a scroll area, which clips
    // what is too wide rather than showing it cut.
    for (const std::function<QWidget*()>& make : {agreements, audit, reports}) {
        std::unique_ptr<QWidget> page(make());
        page->resize(400, 800);
        page->show();
        test::settle();
        QStringList beyond;
        // Maps each widget's right edge to page coordinates. One that starts at 390 and is 20 wide
        // ends at 410 and is listed, while one ending exactly at 400 passes. Names are collected,
        // not just counted, so a failure says which widgets are too wide.
        for (QWidget* w : page->findChildren<QWidget*>())
            if (w->isVisibleTo(page.get()) && w->mapTo(page.get(), QPoint(w->width(), 0)).x() > page->width())
                beyond << w->objectName() + u'/' + QLatin1String(w->metaObject()->className());
        EXPECT_EQ(beyond, QStringList()) << page->findChild<PartnershipTab*>()->objectName().toStdString();
    }

    test::chooseLanguage(QStringLiteral("ur"));
    renderLooks(QStringLiteral("partnership_agreements_urdu"), agreements, {}, kUrdu);
    renderLooks(QStringLiteral("partnership_audit_urdu"), audit, {}, kUrdu);
    renderLooks(QStringLiteral("partnership_reports_urdu"), reports, {}, kUrdu);
    // The pictures leave the application left to right; Urdu again for what follows.
    test::chooseLanguage(QStringLiteral("ur"));
    for (const std::function<QWidget*()>& make : {agreements, audit, reports}) {
        // The page is built after the language is chosen, because TestWorkspace takes its layout
        // direction once, in its constructor.
        std::unique_ptr<QWidget> page(make());
        page->resize(1366, 768);
        page->show();
        test::settle();
        EXPECT_EQ(test::englishTextsShown(page.get()), QStringList()) << page->findChild<PartnershipTab*>()->objectName().toStdString();
    }
    std::unique_ptr<QWidget> page(agreements());
    page->show();
    page->findChild<AgreementsTab*>()->addButton()->click();
    // The page is new and its button was pressed once, so looking the dialog up by name is enough
    // here, without the visibility test agreementDialog() makes.
    ASSERT_TRUE(test::waitUntil([&] { return page->findChild<PartnershipDialog*>("agreementDialog") != nullptr; }));
    auto* dialog = page->findChild<PartnershipDialog*>("agreementDialog");
    test::settle();
    EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(test::englishTextsShown(dialog), QStringList());
    // Closes the dialog and lets its events finish while the page that owns it still exists; the
    // page is deleted at the end of the test.
    dialog->reject();
    test::settle();
}

} // namespace
} // namespace tv
