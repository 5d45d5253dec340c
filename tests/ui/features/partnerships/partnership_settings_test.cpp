// The partnership's settings tab (status, currency, the device's period lock) and the loss
// management tab, each on a small workspace page over a real partnership book: what is stored,
// the audit rows, the messages (only once a write is done, the reason when it is not), and the
// loss simulation by each loss sharing method.
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/toggle_switch.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/data/partnership_periods.h"
#include "features/partnerships/data/partnership_refusals.h"
#include "features/partnerships/data/partnership_repository.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_currency_sheet.h"
#include "features/partnerships/widgets/partnership_loss_tab.h"
#include "features/partnerships/widgets/partnership_settings_mark.h"
#include "features/partnerships/widgets/partnership_settings_row.h"
#include "features/partnerships/widgets/partnership_settings_tab.h"
#include "features/partnerships/widgets/partnership_status_dialog.h"
#include "l10n/currency_info.h"
#include "support/fake_plugins.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

// The one business of these tests: SetUp inserts it and makes it active, and the helpers below
// stamp it on the partnership, its partners and its calculations, so the rows belong to the active
// business.
const QString kSettingsShop = QStringLiteral("4f3e2d1c-0b9a-4876-a543-210fedcba987");

// The page a tab lives on, as the workspace is to it: it hands the tab the partnership worked
// on whenever the providers read it again, and keeps the period lock it read when it opened.
class SettingsTestPage : public QWidget, public PartnershipWorkspace {
public:
    // Builds the page and its tab in the order they need. The tab gets the page both as its
    // workspace and as its parent, so m_tab is set before follow(), which does nothing without a
    // tab. follow() is called once by hand because the provider may be loaded already and then
    // send no change. The caller owns the page returned.
    template <typename Tab>
    static SettingsTestPage* with()
    {
        auto* page = new SettingsTestPage;
        page->m_tab = new Tab(*page, page);
        page->layout()->addWidget(page->m_tab);
        page->follow();
        page->m_tab->setOnScreen(true);
        return page;
    }

    // Reads the stored lock once, at construction. A page already built does not see a later
    // change of the preference, so a test that wants the stored value must build a new page.
    SettingsTestPage() : m_locked(partnership_periods::periodLocked())
    {
        setObjectName("testWorkspacePage");
        new QVBoxLayout(this);
        layout()->setContentsMargins(0, 0, 0, 0);
        // `this` is the context object, so the connection ends with the page and a later change of
        // the provider cannot call into a deleted one.
        connect(&selectedPartnershipProvider(scope()), &Notifier::changed, this, [this] { follow(); });
    }

    QWidget* page() override { return this; }
    ProviderScope& scope() override { return AppContext::current().scope(); }
    QString businessName() const override { return QStringLiteral("Madina Store"); }
    bool periodLocked() const override { return m_locked; }
    // The page takes the choice before it is stored and keeps it even when storing fails. The
    // result says just whether the preference was written, so after false periodLocked() and the
    // stored preference may differ until the page is built again.
    bool setPeriodLocked(bool locked) override
    {
        m_locked = locked;
        return partnership_periods::setPeriodLocked(locked);
    }
    bool isSeeding() const override { return false; }
    void seedDemoData() override {}
    void printPartnershipSummary() override {}

    PartnershipTab* tab() const { return m_tab; }

private:
    // Hands the tab the partnership when the state is loaded and holds one. The outer optional is
    // the value read, the inner one the partnership itself, hence the double dereference. In other
    // states the tab keeps what it was given last.
    void follow()
    {
        const auto& state = selectedPartnershipProvider(scope()).state();
        if (m_tab && state.loaded() && state.value && state.value->has_value())
            m_tab->setPartnership(**state.value);
    }

    PartnershipTab* m_tab = nullptr;
    bool m_locked;
};

// Gives a test one business and empty partnership tables. Rows are made with the add helpers,
// open() then shows a tab over them, and the outcome is read twice: from the widgets and, with
// SQL, from the tables. Rows the tab should start with must be added before open().
class PartnershipSettingsTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The fake reports no connection from before the first use of the repository.
        test::fakeConnectivity().set(false);
        db().run("INSERT INTO businesses (id, name) VALUES (?, 'Madina Store')", {kSettingsShop});
        test::run(BusinessService::instance().setActiveBusinessId(kSettingsShop));
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against tables that were not created.
        ASSERT_TRUE(test::run(repo().ensureTablesCreated()).ok());
    }
    void TearDown() override
    {
        // The page goes first, while the scope its tab and its connection use still exists. The
        // mirror's task is then awaited before the base class takes the rest down.
        m_page.reset();
        test::run(repo().mirror().settled());
        ScreenTest::TearDown();
    }

    static PartnershipRepository& repo() { return PartnershipRepository::instance(); }
    // Asks the repository for its connection, so the rows and triggers written here are met by the
    // repository's own statements.
    static SqliteConnection& db() { return *test::run(repo().connection()); }
    static int count(const QByteArray& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds).toInt(); }
    static int audits(const QString& id, const char* action)
    {
        return count("SELECT COUNT(*) FROM partnership_audit_logs WHERE partnership_id = ? AND action = ?", {id, QString::fromLatin1(action)});
    }
    // A column name cannot be bound as a parameter, so it is pasted into the statement; pass
    // literal column names here. The id is bound as usual.
    static QString stored(const QString& id, const char* column)
    {
        return db().scalar(QByteArray("SELECT ") + column + " FROM partnerships WHERE id = ?", {id}).toString();
    }

    // The id is fixed, so one partnership exists at a time; a test that wants another must delete
    // the first, as the loss sharing test does between its cases. EXPECT is used because the
    // ASSERT macros cannot stand in a function that returns a value.
    PartnershipModel addPartnership(const QString& status = QStringLiteral("active"), const QString& currency = QStringLiteral("PKR"),
                                    const QString& lossMethod = QStringLiteral("proportional"))
    {
        PartnershipModel p;
        p.id = QStringLiteral("PSHIP_S");
        p.businessId = kSettingsShop;
        p.name = QStringLiteral("Ali & Khalid Traders");
        p.code = QStringLiteral("PART-202612-S-001");
        p.currency = currency;
        p.lossSharingMethod = lossMethod;
        p.status = status;
        p.startDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        p.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
        EXPECT_TRUE(test::run(repo().createPartnership(p)).ok());
        return p;
    }
    // The id joins the partnership's id and the name, as in PSHIP_S_Ali, so a name may be used
    // once per partnership. One share is stored for both loss and profit; at the default 0 no
    // share is agreed.
    PartnerModel addPartner(const PartnershipModel& in, const QString& name, Money capital, double lossShare = 0)
    {
        PartnerModel p;
        p.id = in.id + QStringLiteral("_") + name;
        p.partnershipId = in.id;
        p.businessId = in.businessId;
        p.code = QStringLiteral("PTR-S-%1").arg(++m_partners);
        p.fullName = name;
        p.joiningDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        p.lossSharePercent = lossShare;
        p.profitSharePercent = lossShare;
        // The counter serves as the minute, so partners have distinct creation times in the order
        // they were added: 10:01, then 10:02. It is not set back within a test and must stay below
        // 60 for the time to be valid.
        p.createdAt = QDateTime(QDate(2026, 1, 1), QTime(10, m_partners));
        EXPECT_TRUE(test::run(repo().createPartner(p, capital)).ok());
        return p;
    }
    // A saved calculation of one month whose net is `net`, made on its month's last day.
    static ProfitCalculationModel addCalculation(const PartnershipModel& in, const QString& id, Money net, int month,
                                                 const QString& status = QStringLiteral("approved"))
    {
        ProfitCalculationModel c;
        c.id = id;
        c.partnershipId = in.id;
        c.businessId = in.businessId;
        const QDate first(2026, month, 1);
        // October gives "Profit Period (Oct 2026)", the title that the loss simulation and the
        // refusal of a locked period are checked for.
        c.periodTitle = QStringLiteral("Profit Period (%1)").arg(first.toString(QStringLiteral("MMM yyyy")));
        c.startDate = QDateTime(first, QTime(0, 0));
        // A month on and a day back gives the last day whatever the month's length: for 12 it goes
        // 1 December 2026, 1 January 2027, 31 December 2026.
        c.endDate = QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59));
        c.calculationType = QStringLiteral("manual");
        // The sign of the net decides which side is filled. A net of -1,000 is stored as revenue 0
        // and expenses 1,000, a net of 400 as revenue 400 and expenses 0, so neither amount is
        // negative.
        c.revenue = net.isNegative() ? Money() : net;
        c.operatingExpenses = net.isNegative() ? -net : Money();
        c.status = status;
        c.createdAt = QDateTime(first.addMonths(1).addDays(-1), QTime(12, 0));
        // The row is inserted directly, not saved through the repository, so a test may give it
        // the status "distributed" without distribution rows. Providers are not told of it: with a
        // tab already open, invalidate the provider that reads calculations afterwards.
        PartnershipRepository::insertRow(db(), QStringLiteral("partnership_profit_calculations"), c.toMap());
        return c;
    }
    static QList<PartnerModel> partners(const PartnershipModel& in) { return *test::run(repo().getPartners(in.id)).value; }

    template <typename Tab>
    Tab& open(int width = 1366, int height = 768)
    {
        // The new page is built before reset() deletes the old one, so for a moment two pages
        // exist when a test opens a second tab or size.
        m_page.reset(SettingsTestPage::template with<Tab>());
        m_page->resize(width, height);
        m_page->show();
        // The partnership is read asynchronously, so the labels mean nothing until the tab holds
        // an id. Without a partnership in the table this wait runs out and fails the test. The
        // cast below is sound because with<Tab>() built that very type.
        EXPECT_TRUE(test::waitUntil([&] { return !tab().partnership().id.isEmpty(); })) << "the tab got its partnership";
        return static_cast<Tab&>(tab());
    }
    PartnershipTab& tab() const { return *m_page->tab(); }
    QString text(const char* name) const { return test::labelText(&tab(), name); }
    ToggleSwitch* toggle(const char* name) const { return test::namedChild<ToggleSwitch>(&tab(), name); }
    // Finds a descendant of the page that is on show now. A dialog that was closed but not yet
    // deleted is still a child, so the name alone would find it; here it counts as gone. Returns
    // null when none is visible.
    template <typename T = QWidget>
    T* visible(const char* name) const
    {
        for (T* w : m_page->findChildren<T*>(QLatin1String(name)))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // The database refuses every change of the partnerships table, as a full disk would.
    static void refuseUpdates() { db().run("CREATE TRIGGER no_update BEFORE UPDATE ON partnerships BEGIN SELECT RAISE(ABORT, 'disk is full'); END"); }
    // Must come before the next update that is meant to succeed, since the trigger stays on the
    // table until it is dropped.
    static void allowUpdates() { db().run("DROP TRIGGER no_update"); }
    // The message comes after an asynchronous write, hence the wait. It returns at once if the
    // last message already has this text, so clear the snack bar first when the same text is
    // expected twice in a row.
    bool snackShows(const QString& text) { return test::waitUntil([&] { return SnackBar::lastText() == text; }); }

    // The page on show, owned here. Tests reset it before they clear tables, restart the app or
    // change the language back, so that no live tab reads during those steps.
    std::unique_ptr<SettingsTestPage> m_page;
    int m_partners = 0;
};

TEST_F(PartnershipSettingsTest, AClosedPartnershipShowsTheLockAndTheSwitchStoresActiveAndInactive)
{
    const PartnershipModel ship = addPartnership(QStringLiteral("closed"));
    auto& settings = open<PartnershipSettingsTab>();
    // The mark is looked up once and used again after the status has changed, so the row has to
    // update this same widget; a row that built a new mark would break the later checks.
    auto* mark = test::namedChild<PartnershipSettingsRow>(&settings, "settingsStatusRow")->findChild<PartnershipSettingsMark*>();
    EXPECT_EQ(mark->icon(), IconKind::lock);
    EXPECT_EQ(mark->colour(), QColor(0xEF, 0x44, 0x44));
    EXPECT_EQ(text("settingsStatusSubtitle"), "Currently CLOSED");
    EXPECT_FALSE(toggle("settingsStatusSwitch")->isChecked());
    // The audit tab's list, read before the change, is read again after it.
    AuditLogsNotifier& auditList = auditLogsProvider(AppContext::current().scope());
    ASSERT_TRUE(test::waitUntil([&] { return auditList.state().loaded(); }));
    // Waits for an exact number of update rows in a loaded list. A list not read yet counts as
    // empty, and a write that logged twice would fail too.
    auto auditListed = [&](int updates) {
        return test::waitUntil([&] {
            const auto rows = auditList.state().value.value_or(QList<PartnershipAuditModel>{});
            return auditList.state().loaded() &&
                   std::count_if(rows.begin(), rows.end(), [](const PartnershipAuditModel& a) { return a.action == u"UPDATE_PARTNERSHIP"; }) == updates;
        });
    };
    // Gives an empty string while the list is missing or empty, so the waits below go on polling
    // instead of reading a first entry that is not there.
    auto listedStatus = [&] {
        const auto& list = partnershipsListProvider(AppContext::current().scope()).state();
        return list.value && !list.value->isEmpty() ? list.value->first().status : QString();
    };

    // A closed partnership shows the switch off, so the first click turns it on and stores
    // "active"; the second click then stores "inactive", not the "closed" it started from.
    toggle("settingsStatusSwitch")->click();
    ASSERT_TRUE(snackShows("Partnership status set to ACTIVE!")) << SnackBar::lastText().toStdString();
    EXPECT_TRUE(auditListed(1));
    EXPECT_TRUE(test::waitUntil([&] { return listedStatus() == "active"; })) << "the partnerships are read again";
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    // Once the message is out the write is done, so the table is read without waiting. The
    // subtitle below needs a wait, because it follows the partnership being read again.
    EXPECT_EQ(stored(ship.id, "status"), "active");
    EXPECT_EQ(audits(ship.id, "UPDATE_PARTNERSHIP"), 1);
    EXPECT_TRUE(test::waitUntil([&] { return text("settingsStatusSubtitle") == "Currently ACTIVE"; })) << "shown as read again";
    EXPECT_EQ(mark->icon(), IconKind::checkCircle);
    EXPECT_TRUE(toggle("settingsStatusSwitch")->isChecked());

    toggle("settingsStatusSwitch")->click();
    ASSERT_TRUE(snackShows("Partnership status set to INACTIVE!"));
    // The write went through; the kind tells the statuses apart. Active is announced as success,
    // inactive in the refused kind, and the status dialog does the same, with closed like
    // inactive.
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::refused);
    EXPECT_EQ(stored(ship.id, "status"), "inactive");
    EXPECT_EQ(audits(ship.id, "UPDATE_PARTNERSHIP"), 2);
    EXPECT_TRUE(test::waitUntil([&] { return text("settingsStatusSubtitle") == "Currently INACTIVE"; }));

    // A refused write says why, says no success and leaves the stored status on show.
    refuseUpdates();
    // Without this the wait for some text would end at once on the INACTIVE message of the step
    // before.
    SnackBar::clearLast();
    toggle("settingsStatusSwitch")->click();
    ASSERT_TRUE(test::waitUntil([&] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_TRUE(SnackBar::lastText().contains("disk is full")) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_EQ(stored(ship.id, "status"), "inactive");
    // The trigger blocks updates of partnerships but not inserts of audit rows, so an unchanged
    // count shows that a failed update leaves no audit row behind.
    EXPECT_EQ(audits(ship.id, "UPDATE_PARTNERSHIP"), 2);
    // The click asked for active, so the switch has to return to off to agree with the stored
    // status.
    EXPECT_FALSE(toggle("settingsStatusSwitch")->isChecked());
    EXPECT_EQ(text("settingsStatusSubtitle"), "Currently INACTIVE");
    allowUpdates();
}

TEST_F(PartnershipSettingsTest, TheStatusDialogStoresTheRowPressedAndStaysOpenWhenTheStoreFails)
{
    const PartnershipModel ship = addPartnership();
    auto& settings = open<PartnershipSettingsTab>();
    // Opens the dialog without waiting for its task, which lasts while the dialog is up, then
    // clicks the row of the given status. The guarded pointer turns null if the dialog is deleted
    // after closing; it is also null when the dialog did not appear, which callers assert against.
    auto pressRow = [&](const char* status) {
        startDetached(settings.openStatusDialog());
        auto* dialog = [&] {
            PartnershipStatusDialog* shown = nullptr;
            test::waitUntil([&] { return (shown = visible<PartnershipStatusDialog>("partnershipStatusDialog")) != nullptr; });
            return shown;
        }();
        if (dialog)
            dialog->row(QString::fromLatin1(status))->click();
        return QPointer<PartnershipStatusDialog>(dialog);
    };

    // The current status is marked, and pressing it stores it again with its audit row.
    startDetached(settings.openStatusDialog());
    ASSERT_TRUE(test::waitUntil([&] { return visible<PartnershipStatusDialog>("partnershipStatusDialog"); }));
    auto* dialog = visible<PartnershipStatusDialog>("partnershipStatusDialog");
    EXPECT_EQ(dialog->titleLabel()->text(), "Set Partnership Status");
    EXPECT_TRUE(dialog->row("active")->isChecked());
    EXPECT_FALSE(dialog->row("inactive")->isChecked());
    // Closing without a choice must write nothing, so the snack bar is still empty and the count
    // of audit rows below can start from 0.
    dialog->reject();
    ASSERT_TRUE(test::waitUntil([&] { return !visible<PartnershipStatusDialog>("partnershipStatusDialog"); }));
    EXPECT_EQ(SnackBar::lastText(), QString()) << "closing it stores nothing";

    struct Case {
        const char* status;
        const char* message;
        SnackKind kind;
    };
    // The order matters. The partnership starts active, so the first case stores the status it
    // already has and must still add an audit row. The last case leaves it inactive, which the
    // failing store after the loop relies on.
    const Case cases[] = {
        {"active", "Partnership status updated to ACTIVE!", SnackKind::success},
        {"closed", "Partnership status updated to CLOSED!", SnackKind::refused},
        {"inactive", "Partnership status updated to INACTIVE!", SnackKind::refused},
    };
    int written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        QPointer<PartnershipStatusDialog> pressed = pressRow(c.status);
        ASSERT_TRUE(pressed);
        ASSERT_TRUE(snackShows(QString::fromLatin1(c.message))) << SnackBar::lastText().toStdString();
        EXPECT_EQ(SnackBar::lastKind(), c.kind);
        // Both ends count as closed: the dialog deleted, which makes the pointer null, or still
        // there but hidden.
        EXPECT_TRUE(test::waitUntil([&] { return !pressed || !pressed->isVisible(); }));
        EXPECT_EQ(stored(ship.id, "status"), c.status);
        EXPECT_EQ(audits(ship.id, "UPDATE_PARTNERSHIP"), ++written);
        // Waits until the tab holds the new status, so the next dialog is opened from the
        // partnership as it is now stored.
        EXPECT_TRUE(test::waitUntil([&] { return tab().partnership().status == QLatin1String(c.status); }));
    }

    refuseUpdates();
    SnackBar::clearLast();
    QPointer<PartnershipStatusDialog> failing = pressRow("active");
    ASSERT_TRUE(failing);
    ASSERT_TRUE(test::waitUntil([&] { return failing->errorLine()->isVisible(); }));
    EXPECT_TRUE(failing->errorLine()->text().contains("disk is full")) << failing->errorLine()->text().toStdString();
    EXPECT_TRUE(failing->isVisible()) << "the dialog stays open, saying why";
    EXPECT_TRUE(failing->row("active")->isEnabled()) << "and may be pressed again";
    // In the dialog the reason goes to its own error line; the snack bar stays silent, unlike a
    // refusal from the switch on the tab.
    EXPECT_EQ(SnackBar::lastText(), QString());
    EXPECT_EQ(stored(ship.id, "status"), "inactive");
    EXPECT_EQ(audits(ship.id, "UPDATE_PARTNERSHIP"), written);
    EXPECT_EQ(text("settingsStatusSubtitle"), "Currently INACTIVE");
    // A failed store leaves the dialog open, so it is closed by hand before the page goes.
    failing->reject();
    allowUpdates();
}

TEST_F(PartnershipSettingsTest, TheSearchTakesCodeNameLabelOrSymbolTrimmedInAnyCase)
{
    struct Case {
        const char* query;
        const char* mustList;
        const char* mustNotList;
    };
    // Each query is found through another field or spelling: a code with spaces and mixed case, a
    // symbol, a word of the name, a name in capitals. The empty query lists everything, so it has
    // no code that must be absent.
    const Case cases[] = {
        {"  Usd  ", "USD", "PKR"},
        {"$", "USD", "PKR"},
        {"rupee", "PKR", "USD"},
        {"EURO", "EUR", "GBP"},
        {"", "AFN", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const QList<CurrencyInfo> listed = PartnershipCurrencySheet::matching(QString::fromLatin1(c.query));
        QStringList codes;
        for (const CurrencyInfo& info : listed)
            codes << info.code();
        EXPECT_TRUE(codes.contains(QLatin1String(c.mustList)));
        if (c.mustNotList)
            EXPECT_FALSE(codes.contains(QLatin1String(c.mustNotList)));
        // Repeats the search rule over what was listed, so that no row is there without a reason.
        // The bar between the fields keeps a query from matching across the end of one and the
        // start of the next.
        const QString q = QString::fromLatin1(c.query).trimmed().toLower();
        for (const CurrencyInfo& info : listed)
            EXPECT_TRUE(q.isEmpty() || (info.code() + u'|' + info.name() + u'|' + info.label() + u'|' + info.symbol()).toLower().contains(q))
                << info.code().toStdString();
        // The list's own order is kept.
        qsizetype at = -1;
        // Positions in the full list must rise strictly from -1. That fails on a changed order, on
        // a currency listed twice and on one that is not in the full list, whose index would be
        // -1.
        for (const CurrencyInfo& info : listed) {
            const qsizetype next = CurrencyInfo::all().indexOf(info);
            EXPECT_GT(next, at);
            at = next;
        }
    }
    EXPECT_EQ(PartnershipCurrencySheet::matching(QString()).size(), CurrencyInfo::all().size());
    EXPECT_TRUE(PartnershipCurrencySheet::matching(QStringLiteral("zzqx")).isEmpty());
}

TEST_F(PartnershipSettingsTest, ALowerCaseCodeShowsItsCurrencyAndAChoiceIsStoredWithoutConverting)
{
    const PartnershipModel ship = addPartnership(QStringLiteral("active"), QStringLiteral("usd"));
    auto& settings = open<PartnershipSettingsTab>();
    const CurrencyInfo& usd = CurrencyInfo::fromCode(QStringLiteral("USD"));
    // Checked first, because the expected subtitle is built from this entry; a lookup that gave
    // another currency would otherwise make the comparison below agree with itself.
    ASSERT_EQ(usd.name(), "US Dollar");
    // The partnership holds "usd", yet the subtitle shows the code of the currency found, "USD".
    EXPECT_EQ(text("settingsCurrencySubtitle"), "USD - US Dollar (" + usd.symbol() + ")");

    startDetached(settings.openCurrencyPicker());
    ASSERT_TRUE(test::waitUntil([&] { return visible<AppDialog>("currencyPickerDialog"); })) << "a wide window gets the dialog";
    auto* sheet = visible<PartnershipCurrencySheet>("partnershipCurrencySheet");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isDialog());
    EXPECT_EQ(sheet->listedRows().size(), CurrencyInfo::all().size());
    // The check mark is a child that exists just on the row of the current currency, so finding it
    // or not is the whole test.
    EXPECT_TRUE(sheet->row("USD")->findChild<QWidget*>("currencyRowCheck")) << "the stored code is checked whatever its case";
    EXPECT_FALSE(sheet->row("PKR")->findChild<QWidget*>("currencyRowCheck"));

    // Typing filters; the clear button shows with a query and empties it.
    auto* clear = sheet->searchField()->findChild<QAction*>("currencySearchClear");
    EXPECT_FALSE(clear->isVisible());
    sheet->searchField()->setText(QStringLiteral("zzqx"));
    EXPECT_TRUE(sheet->listedRows().isEmpty());
    EXPECT_TRUE(test::namedChild(sheet, "currencyNoneFound")->isVisible());
    EXPECT_EQ(test::labelText(sheet, "currencyNoneFound"), "No currencies found");
    EXPECT_TRUE(clear->isVisible());
    // Triggers the action itself, as a press on the icon in the field would.
    clear->trigger();
    EXPECT_EQ(sheet->searchField()->text(), QString());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(sheet->listedRows().size(), CurrencyInfo::all().size());
    EXPECT_FALSE(test::namedChild(sheet, "currencyNoneFound")->isVisible());
    // The spaces show that the field trims what is typed, and EUR must come first among the
    // matches.
    sheet->searchField()->setText(QStringLiteral(" Euro "));
    ASSERT_FALSE(sheet->listedRows().isEmpty());
    EXPECT_EQ(sheet->listedRows().first()->objectName(), "currencyRow_EUR");

    // A refused store keeps the picker open with the reason.
    refuseUpdates();
    // The same sheet and the same row are used for the failed and the repeated store, so the
    // picker must survive a refusal and accept another press without being opened again.
    sheet->row("EUR")->click();
    ASSERT_TRUE(test::waitUntil([&] { return test::namedChild(sheet, "currencySheetError")->isVisible(); }));
    EXPECT_TRUE(test::labelText(sheet, "currencySheetError").contains("disk is full"));
    EXPECT_TRUE(visible<AppDialog>("currencyPickerDialog"));
    EXPECT_EQ(SnackBar::lastText(), QString());
    // Still in lower case: showing the currency and a failed choice do not rewrite the stored
    // code.
    EXPECT_EQ(stored(ship.id, "currency"), "usd");
    allowUpdates();

    // Counted after the refused attempt, so the one row added below belongs to the store that
    // succeeded.
    const int before = audits(ship.id, "UPDATE_PARTNERSHIP");
    sheet->row("EUR")->click();
    const CurrencyInfo& eur = CurrencyInfo::fromCode(QStringLiteral("EUR"));
    // The flag passes through the same helper as the tab's message, so the check holds whichever
    // form the helper gives it.
    ASSERT_TRUE(snackShows("Partnership currency changed to " + partnershipFlagShown(eur.flag()) + " Euro (EUR)!")) << SnackBar::lastText().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return !visible<AppDialog>("currencyPickerDialog"); }));
    EXPECT_EQ(stored(ship.id, "currency"), "EUR");
    EXPECT_EQ(audits(ship.id, "UPDATE_PARTNERSHIP"), before + 1);
    EXPECT_TRUE(test::waitUntil([&] { return text("settingsCurrencySubtitle") == "EUR - Euro (" + eur.symbol() + ")"; }));

    // Opened again, the search starts empty and the new code is checked.
    startDetached(settings.openCurrencyPicker());
    ASSERT_TRUE(test::waitUntil([&] { return visible<PartnershipCurrencySheet>("partnershipCurrencySheet"); }));
    // The earlier pointer belongs to the picker that has closed and must not be used again, so the
    // new sheet is looked up.
    sheet = visible<PartnershipCurrencySheet>("partnershipCurrencySheet");
    EXPECT_EQ(sheet->searchField()->text(), QString());
    EXPECT_TRUE(sheet->row("EUR")->findChild<QWidget*>("currencyRowCheck"));
    test::namedChild<QAbstractButton>(sheet, "currencySheetClose")->click();
    EXPECT_TRUE(test::waitUntil([&] { return !visible<PartnershipCurrencySheet>("partnershipCurrencySheet"); }));
}

TEST_F(PartnershipSettingsTest, AWindowOf600PixelsGetsTheBottomSheet)
{
    addPartnership();
    // Both sides of the limit: 600 still gets the bottom sheet, 601 is the first width with the
    // dialog. The sheet inside has the same name and close button in both.
    for (const int width : {600, 601}) {
        SCOPED_TRACE(width);
        auto& settings = open<PartnershipSettingsTab>(width, 800);
        startDetached(settings.openCurrencyPicker());
        ASSERT_TRUE(test::waitUntil([&] { return visible<PartnershipCurrencySheet>("partnershipCurrencySheet"); }));
        auto* sheet = visible<PartnershipCurrencySheet>("partnershipCurrencySheet");
        EXPECT_EQ(sheet->isDialog(), width > 600);
        EXPECT_EQ(visible<BottomSheet>("currencyPickerSheet") != nullptr, width <= 600);
        EXPECT_EQ(visible<AppDialog>("currencyPickerDialog") != nullptr, width > 600);
        test::namedChild<QAbstractButton>(sheet, "currencySheetClose")->click();
        // The picker must be gone before the next pass replaces the page it was opened from.
        EXPECT_TRUE(test::waitUntil([&] { return !visible<PartnershipCurrencySheet>("partnershipCurrencySheet"); }));
    }
}

// The lock switch is what the book's distribution and save obey, and it outlives the workspace.
TEST_F(PartnershipSettingsTest, ThePeriodLockGuardsADistributedCalculationAndSurvivesARestart)
{
    const PartnershipModel ship = addPartnership();
    addPartner(ship, QStringLiteral("Ali"), Money::fromRupees(3'000));
    addPartner(ship, QStringLiteral("Khalid"), Money::fromRupees(1'000));
    // A profit of 400 for December over two partners, so one distribution gives two rows. The
    // counts of 2 further down rest on that.
    const ProfitCalculationModel calc = addCalculation(ship, QStringLiteral("CALC_L"), Money::fromRupees(400), 12);
    const auto rows = *test::run(repo().computeDistributionPreview(calc, partners(ship))).value;
    ASSERT_TRUE(test::run(repo().executeProfitDistribution(calc, rows)).ok());
    // Posts the same calculation again from a fresh preview and returns the error text, which is
    // empty when the post was accepted.
    auto postAgain = [&] {
        const auto again = *test::run(repo().computeDistributionPreview(calc, partners(ship))).value;
        return test::run(repo().executeProfitDistribution(calc, again)).error;
    };
    // Saves a copy under the same id with revenue 900 instead of 400. `calc` itself is not
    // changed, so later posts still work with 400.
    auto saveOver = [&] {
        ProfitCalculationModel edited = calc;
        edited.revenue = Money::fromRupees(900);
        return test::run(repo().saveProfitCalculation(edited)).error;
    };
    const QString refusal = partnership_refusals::kAlreadyDistributed.arg(calc.periodTitle);

    open<PartnershipSettingsTab>();
    EXPECT_TRUE(toggle("settingsLockSwitch")->isChecked()) << "on when never set";
    EXPECT_EQ(text("settingsLockSubtitle"), "Prevent modifications to posted distributions.");
    EXPECT_EQ(postAgain(), refusal);
    EXPECT_EQ(saveOver(), refusal);

    // The lock is handled within the click, so the message and the page's value are read straight
    // after it, without a wait.
    toggle("settingsLockSwitch")->click();
    EXPECT_EQ(SnackBar::lastText(), "Financial Period Locking is now Disabled!");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::refused);
    EXPECT_FALSE(m_page->periodLocked());
    EXPECT_EQ(postAgain(), QString());
    // The second post went through, so a count of 4 would mean that it added its rows to the first
    // ones instead of replacing them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_distributions WHERE calculation_id = 'CALC_L'"), 2) << "its own rows replaced";
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_capital_transactions WHERE reference_no = 'CALC_L'"), 2);
    EXPECT_EQ(saveOver(), QString());

    toggle("settingsLockSwitch")->click();
    EXPECT_EQ(SnackBar::lastText(), "Financial Period Locking is now Enabled!");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    // Posting and saving over the calculation while unlocked do not free it: once the lock is on
    // again, the same post is refused.
    EXPECT_EQ(postAgain(), refusal);

    // A preference that cannot be stored is said; the switch shows the choice for this opening.
    const QString file = Preferences::instance().filePath();
    ASSERT_TRUE(QFile::remove(file));
    // A directory now stands where the preferences file should be, so the file cannot be written
    // there. It is removed below, before the steps that need a working store.
    ASSERT_TRUE(QDir().mkpath(file));
    toggle("settingsLockSwitch")->click();
    EXPECT_EQ(SnackBar::lastText(),
              "Financial Period Locking is Disabled only until the workspace closes: it could not be saved on this PC.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_FALSE(toggle("settingsLockSwitch")->isChecked());
    ASSERT_TRUE(QDir(file).removeRecursively());

    // Stored now, it is what the next start reads.
    toggle("settingsLockSwitch")->click();
    // The switch stood at off without being saved, so the first click stores on and the second
    // stores off. Off is not the default, so reading it after the restart proves that it came from
    // the stored preference.
    toggle("settingsLockSwitch")->click();
    EXPECT_EQ(SnackBar::lastText(), "Financial Period Locking is now Disabled!");
    m_page.reset();
    test::run(repo().mirror().settled());
    restartApp();
    // Asked of the preference directly, before a page exists, so the answer cannot come from a
    // value a page has kept.
    EXPECT_FALSE(partnership_periods::periodLocked());
    // Built without open(), because the lock is known from construction; there is no need to show
    // the page or wait for the partnership.
    m_page.reset(SettingsTestPage::with<PartnershipSettingsTab>());
    EXPECT_FALSE(m_page->periodLocked());
    EXPECT_FALSE(toggle("settingsLockSwitch")->isChecked());
}

TEST_F(PartnershipSettingsTest, TheLossSimulationSharesTheLatestLossByTheLossMethod)
{
    struct Case {
        const char* method;
        // Ali's and Khalid's loss shares (agreement), their capitals 3,000 and 1,000.
        double aliShare;
        double khalidShare;
        const char* aliPercent;
        const char* aliAmount;
        const char* khalidAmount;
    };
    // The loss is 1,000. By capital Ali bears 3,000 of 4,000, so 75% or 750. By agreement it is
    // his 40%, so 400, whatever the capitals. Equal halves give 500 each. The shares are 0 where
    // the method does not use them.
    const Case cases[] = {
        {"proportional", 0, 0, "75.0%", "-AED 750.00", "-AED 250.00"},
        {"agreement", 40, 60, "40.0%", "-AED 400.00", "-AED 600.00"},
        {"equal", 0, 0, "50.0%", "-AED 500.00", "-AED 500.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The page goes before the tables are emptied, so no tab follows the deletes. The
        // partnership and the calculations have fixed ids, so the rows of the previous case must
        // be gone before they are added again.
        m_page.reset();
        db().run("DELETE FROM partnerships");
        db().run("DELETE FROM partners");
        db().run("DELETE FROM partnership_capital_transactions");
        db().run("DELETE FROM partnership_profit_calculations");
        const PartnershipModel ship = addPartnership(QStringLiteral("active"), QStringLiteral("AED"), QString::fromLatin1(c.method));
        addPartner(ship, QStringLiteral("Ali"), Money::fromRupees(3'000), c.aliShare);
        addPartner(ship, QStringLiteral("Khalid"), Money::fromRupees(1'000), c.khalidShare);
        // An older loss, a distributed one and a later profit: the October loss is the one shown.
        addCalculation(ship, QStringLiteral("CALC_AUG"), Money::fromRupees(-200), 8);
        addCalculation(ship, QStringLiteral("CALC_OCT"), Money::fromRupees(-1'000), 10);
        addCalculation(ship, QStringLiteral("CALC_NOV"), Money::fromRupees(-300), 11, QStringLiteral("distributed"));
        addCalculation(ship, QStringLiteral("CALC_DEC"), Money::fromRupees(5'000), 12);
        // The provider lives in the app's scope and outlasts the page, so it may still hold the
        // previous case's partnership with its loss method. It is invalidated once the new rows
        // are in place.
        selectedPartnershipProvider(AppContext::current().scope()).invalidate();

        auto& loss = open<LossManagementTab>();
        EXPECT_EQ(text("lossMethod"), "Active Loss Sharing Method: " + QString::fromLatin1(c.method).toUpper());
        EXPECT_FALSE(test::namedChild(&loss, "lossSimulation")->isVisible());
        test::namedChild<QAbstractButton>(&loss, "lossSimulateButton")->click();
        // The button starts the calculation without waiting for it, so the two partner rows mark
        // its end; the labels are read after that.
        ASSERT_TRUE(test::waitUntil([&] { return loss.findChildren<QWidget*>("lossShareRow").size() == 2; }));
        EXPECT_EQ(text("lossSimulationCaption"), "How this loss falls to the partners:");
        EXPECT_EQ(text("lossSimulationPeriod"), "Profit Period (Oct 2026)");
        EXPECT_EQ(text("lossSimulationTotal"), "-AED 1,000.00");
        const QList<QWidget*> rows = loss.findChildren<QWidget*>("lossShareRow");
        EXPECT_EQ(test::labelText(rows[0], "lossShareName"), "Ali");
        EXPECT_EQ(test::labelText(rows[0], "lossSharePercent"), c.aliPercent);
        EXPECT_EQ(test::labelText(rows[0], "lossShareAmount"), c.aliAmount);
        EXPECT_EQ(test::labelText(rows[1], "lossShareName"), "Khalid");
        EXPECT_EQ(test::labelText(rows[1], "lossShareAmount"), c.khalidAmount);
        EXPECT_EQ(SnackBar::lastText(), QString()) << "a loss is not called a profit";
        EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_distributions"), 0) << "a simulation stores nothing";
        // The one distributed calculation is the November loss inserted above; simulating October
        // has not marked it as distributed.
        EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_calculations WHERE status = 'distributed'"), 1);
    }
}

TEST_F(PartnershipSettingsTest, TheLossSimulationSaysProfitableOnlyWithoutALossAndShowsARefusal)
{
    const PartnershipModel ship = addPartnership(QStringLiteral("active"), QStringLiteral("PKR"), QStringLiteral("agreement"));
    // The agreed shares are 50 and 30, which add up to 80. That does no harm until there is a loss
    // to share, so the profitable answers come first and the refusal last.
    addPartner(ship, QStringLiteral("Ali"), Money::fromRupees(3'000), 50);
    addPartner(ship, QStringLiteral("Khalid"), Money::fromRupees(1'000), 30);
    auto& loss = open<LossManagementTab>();
    auto simulate = [&] {
        // The same message is expected twice, so the old one is cleared to show that the second
        // run gave it again. simulate() is run to its end, so the checks need no wait.
        SnackBar::clearLast();
        test::run(loss.simulate());
    };
    const QString profitable = QStringLiteral("No active loss deficit found in current period. Business is profitable!");

    simulate();
    EXPECT_EQ(SnackBar::lastText(), profitable) << "no calculation at all";
    addCalculation(ship, QStringLiteral("CALC_P"), Money::fromRupees(800), 9);
    addCalculation(ship, QStringLiteral("CALC_D"), Money::fromRupees(-800), 10, QStringLiteral("distributed"));
    // The calculations were inserted behind the provider's back while the tab was open, so without
    // this the tab would work from the list it had read before.
    profitCalculationsProvider(AppContext::current().scope()).invalidate();
    simulate();
    EXPECT_EQ(SnackBar::lastText(), profitable) << "a profit, and a loss already shared";
    EXPECT_FALSE(test::namedChild(&loss, "lossSimulation")->isVisible());

    // A loss the agreed shares (80 in all) cannot share: the refusal, not "profitable".
    addCalculation(ship, QStringLiteral("CALC_L"), Money::fromRupees(-800), 11);
    profitCalculationsProvider(AppContext::current().scope()).invalidate();
    simulate();
    // The refusal appears on the tab with the sum that was found, 80, and no partner rows are
    // shown.
    EXPECT_EQ(SnackBar::lastText(), QString());
    EXPECT_EQ(text("lossSimulationError"), partnership_refusals::kLossSharesNot100.arg("80"));
    EXPECT_TRUE(loss.findChildren<QWidget*>("lossShareRow").isEmpty());
}

TEST_F(PartnershipSettingsTest, Pictures)
{
    const PartnershipModel ship = addPartnership(QStringLiteral("inactive"), QStringLiteral("PKR"), QStringLiteral("proportional"));
    addPartner(ship, QStringLiteral("Ali Raza"), Money::fromRupees(300'000));
    addPartner(ship, QStringLiteral("Khalid Mehmood Qureshi"), Money::fromRupees(100'000));
    // Shared by capital, 300,000 to 100,000, this loss of 45,500 falls as 34,125 and 11,375, so
    // the pictures show larger amounts next to a long name.
    addCalculation(ship, QStringLiteral("CALC_OCT"), Money::fromRupees(-45'500), 10);
    auto page = [] { return SettingsTestPage::with<PartnershipSettingsTab>(); };
    auto lossPage = [] { return SettingsTestPage::with<LossManagementTab>(); };
    // The casts hold because this step is used with lossPage alone, as the two dialog steps below
    // are used with page; pairing a step with the other page would cast to the wrong tab.
    auto simulated = [](QWidget& w) -> QWidget* {
        auto& loss = static_cast<LossManagementTab&>(*static_cast<SettingsTestPage&>(w).tab());
        test::run(loss.simulate());
        EXPECT_EQ(loss.findChildren<QWidget*>("lossShareRow").size(), 2);
        return nullptr;
    };
    auto picker = [](QWidget& w) -> QWidget* {
        auto& settings = static_cast<PartnershipSettingsTab&>(*static_cast<SettingsTestPage&>(w).tab());
        startDetached(settings.openCurrencyPicker());
        // A detached opening may not have built the sheet yet, so the step waits for it and then
        // lets the page settle before the picture is taken.
        test::waitUntil([&] { return w.findChild<PartnershipCurrencySheet*>() != nullptr; });
        test::settle();
        return nullptr;
    };
    auto statusDialog = [](QWidget& w) -> QWidget* {
        auto& settings = static_cast<PartnershipSettingsTab&>(*static_cast<SettingsTestPage&>(w).tab());
        startDetached(settings.openStatusDialog());
        test::waitUntil([&] { return w.findChild<PartnershipStatusDialog*>() != nullptr; });
        test::settle();
        return nullptr;
    };
    static constexpr Look kDark[] = {{"dark_phone", true, false, 400, 800}, {"dark_desktop", true, false, 1366, 768}};
    renderLooks(QStringLiteral("partnership_settings"), page, {}, kWindowLooks);
    renderLooks(QStringLiteral("partnership_settings"), page, {}, kDark);
    renderLooks(QStringLiteral("partnership_status_dialog"), page, statusDialog, kWindowLooks);
    renderLooks(QStringLiteral("partnership_loss"), lossPage, simulated, kWindowLooks);
    renderLooks(QStringLiteral("partnership_currency_picker"), page, picker, kWindowLooks);

    // Changed once the English pictures are done, because the language holds for what is drawn
    // after it. It is set back at the end of the test.
    test::chooseLanguage(QStringLiteral("ur"));
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("partnership_settings_urdu"), page, {}, kUrdu);
    renderLooks(QStringLiteral("partnership_loss_urdu"), lossPage, simulated, kUrdu);
    // The unary plus turns both lambdas into plain function pointers. Two lambdas have different
    // types, and the braced list needs one common type to loop over.
    for (auto make : {+[] { return SettingsTestPage::with<PartnershipSettingsTab>(); }, +[] { return SettingsTestPage::with<LossManagementTab>(); }}) {
        m_page.reset(make());
        m_page->resize(1366, 768);
        m_page->show();
        test::settle();
        // The cast gives null for the settings tab, which has nothing to simulate. On the loss tab
        // the simulation runs first, so its result is searched for English text as well.
        if (auto* loss = qobject_cast<LossManagementTab*>(m_page->tab()))
            test::run(loss->simulate());
        EXPECT_EQ(test::englishTextsShown(m_page.get()), QStringList());
    }
    // The page is dropped first, so that no live widget has to follow the change back to English.
    m_page.reset();
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
