// The referral banner, row and both sheets as a user meets them: the code shown as "..." until
// it loads, figures hidden while loading, the history's rows and its "Load More", the refusals
// and outcomes of applying a code, and their pictures in English and Urdu.
#include "core/backend/backend_client.h"
#include "core/providers/provider_scope.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/more/services/referral_service.h"
#include "features/more/state/referral_notifier.h"
#include "features/more/widgets/refer_friend_row.h"
#include "features/more/widgets/referral_banner_card.h"
#include "features/more/widgets/referral_bottom_sheet.h"
#include "features/more/widgets/referral_sheet.h"
#include "l10n/locale_notifier.h"
#include "ui/features/screen_test.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <QtGui/QClipboard>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using namespace test;
using more::ReferralApplyAnswer;
using more::ReferralHistoryPage;
using more::ReferralRecord;
using more::ReferralStats;

// The backend as a script, its figures held back until the test lets them come.
class ReferralScript : public more::ReferralService {
public:
    using ReferralService::ReferralService;
    // Waits on the promise only if one was set when the call began, so holdFigures() must come
    // before the first load. The stats are read after the wait, so whatever the test put there
    // meanwhile is what comes back.
    QCoro::Task<std::optional<ReferralStats>> getReferralStats() override
    {
        if (holdStats)
            co_await holdStats->future();
        co_return stats;
    }
    // Cuts one page out of the scripted records while the total stays the full count, which lets
    // the caller know whether more is left. With 25 records and pages of 20, offset 0 gives 20
    // records and offset 20 gives the last 5, as mid() stops at the end of the list.
    QCoro::Task<ReferralHistoryPage> getReferralHistory(int offset) override
    {
        ReferralHistoryPage page;
        page.total = int(records.size());
        page.records = records.mid(offset, kHistoryPageSize);
        co_return page;
    }
    // Notes each code that gets this far before answering, so an empty list proves a refusal was
    // made before the service was asked.
    QCoro::Task<ReferralApplyAnswer> applyReferralCode(QString code) override
    {
        applied << code;
        co_return answer;
    }
    // With no code from here, the code the tests expect on screen has to come from the scripted
    // stats.
    QCoro::Task<std::optional<QString>> getMyReferralCode() override { co_return std::nullopt; }
    QString currentUserId() const override { return QStringLiteral("user-ali"); }

    // Null means the figures are answered at once; otherwise the load stays suspended until the
    // promise is finished.
    std::shared_ptr<QPromise<void>> holdStats;
    std::optional<ReferralStats> stats;
    QList<ReferralRecord> records;
    ReferralApplyAnswer answer;
    QStringList applied;
};

// The fixed creation time keeps the date label predictable: every record reads "14 Mar 2025".
ReferralRecord referred(const char* id, const QString& name, const char* status)
{
    ReferralRecord r;
    r.id = QString::fromLatin1(id);
    r.referredUserName = name;
    r.status = QString::fromLatin1(status);
    r.createdAt = QDateTime(QDate(2025, 3, 14), QTime(10, 0));
    return r;
}

// Puts the real notifier on top of a scripted service, then hosts the banner, the row and
// whichever sheet a test opens in one window, so all of them show the same state.
class ReferralWidgetsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        auto owned = std::make_unique<ReferralScript>(context().service<BackendClient>());
        // The raw pointer is taken before ownership moves into the notifier, and is good only for
        // as long as the notifier keeps its service.
        script = owned.get();
        // The three counts differ so that a mixed-up label fails: the sheet is expected to show
        // the 1 as pending and the 2 as successful.
        script->stats = ReferralStats{QStringLiteral("TV9X3M"), 3, 1, 2, Money::fromRupees(200), Money::fromPaisas(25050), false};
        // Done before any widget exists, so that the banner, the row and the sheets find this
        // notifier and its script. The factory moves the service out of the local variable, so it
        // can run only once.
        context().scope().get<more::ReferralNotifier>(
            [&] { return new more::ReferralNotifier(context(), std::move(owned)); }, KeepAlive::yes);
    }
    void TearDown() override
    {
        // A load still suspended on the hold is let go here, while the script can still be
        // reached. Finishing a promise that releaseFigures() has already finished changes nothing.
        if (script->holdStats)
            script->holdStats->finish();
        // The widgets go before the base fixture is taken down, since they were built on the state
        // it set up.
        host.reset();
        ScreenTest::TearDown();
    }
    // Call it before showHost() or an opener: the banner starts the load, and a load already past
    // the check is not held.
    void holdFigures()
    {
        script->holdStats = std::make_shared<QPromise<void>>();
        script->holdStats->start();
    }
    // Needs holdFigures() first, as the promise is null otherwise. The assertion leaves only this
    // helper when it fails; the test itself carries on.
    void releaseFigures()
    {
        script->holdStats->finish();
        ASSERT_TRUE(waitUntil([] { return more::referralProvider().state().hasLoaded; }));
        settle();
    }
    // Replaces any earlier host, so widgets and sheets found under the old one are gone after this
    // call. The returned pointer stays owned by the fixture.
    QWidget* showHost(int width = 1366, int height = 768)
    {
        host = std::make_unique<QWidget>();
        host->setObjectName("referralHost");
        auto* column = new QVBoxLayout(host.get());
        column->addWidget(new ReferralBannerCard(host.get()));
        column->addWidget(new ReferFriendRow(host.get()));
        column->addStretch(1);
        host->resize(width, height);
        host->show();
        settle();
        return host.get();
    }
    // The sheet's task is started detached, so the test can work with the sheet while that task is
    // still running. Returns null if no sheet shows up in time, because the check here is an
    // EXPECT.
    QDialog* openSheet(const char* name, QCoro::Task<> (*show)(QWidget*))
    {
        // A host that is already there is kept, so a sheet opens over the window size the test
        // chose.
        if (!host)
            showHost();
        startDetached(show(host.get()));
        QDialog* sheet = nullptr;
        // Being found is not enough: a sheet closed earlier may still exist as a hidden child
        // under the same name, so the wait goes on until the one found is visible.
        EXPECT_TRUE(waitUntil([&] { return (sheet = host->findChild<QDialog*>(QLatin1String(name))) && sheet->isVisible(); }));
        settle();
        return sheet;
    }
    QDialog* openMoreSheet() { return openSheet("referralBottomSheet", &showReferralBottomSheet); }
    QDialog* openSettingsSheet() { return openSheet("referralSheet", &showReferralSheet); }
    // Sends real key presses instead of setting the text, so the field's own handling of typing
    // takes part. The keys add to whatever the field already holds.
    static void typeCode(QDialog* sheet, const char* field, const QString& code)
    {
        auto* edit = namedChild<LabeledField>(sheet, field)->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, code);
    }

    ReferralScript* script = nullptr;
    std::unique_ptr<QWidget> host;
};

// The host and the sheet stay open across the release, so the same widgets have to change from the
// dots to the code without being built again.
TEST_F(ReferralWidgetsTest, TheBannerAndRowShowDotsUntilTheCodeLoadsAndTheBannerStartsTheLoad)
{
    holdFigures();
    QWidget* shown = showHost();
    // This can be seen only because the figures are held; otherwise the load could be over by the
    // time showHost() returns.
    EXPECT_TRUE(more::referralProvider().state().isLoading) << "showing the banner starts the first load";
    EXPECT_EQ(labelText(shown, "referralBannerCode"), "...");
    EXPECT_EQ(labelText(shown, "referralBannerTitle"), "Refer a Friend");
    // The Rs 100 is expected while the stats are still held back, so it cannot depend on the
    // loaded figures.
    EXPECT_EQ(labelText(shown, "referralBannerLine"), "Earn Rs 100 per referral");
    EXPECT_EQ(labelText(shown, "referFriendSubtitle"), "Code: ...  •  Rs 100 Bonus per referral");
    EXPECT_EQ(labelText(shown, "referFriendShare"), "Share");

    // Copied and shared before the code came: the dots, as shown.
    QDialog* sheet = openMoreSheet();
    namedChild<QToolButton>(sheet, "referralSheetCopy")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "...");
    EXPECT_EQ(SnackBar::lastText(), "✅ Referral code copied to clipboard!");
    EXPECT_FALSE(namedChild<QWidget>(sheet, "referralSheetFigures")->isVisible()) << "no zeros while the figures load";

    releaseFigures();
    EXPECT_EQ(labelText(shown, "referralBannerCode"), "TV9X3M");
    EXPECT_EQ(labelText(shown, "referFriendSubtitle"), "Code: TV9X3M  •  Rs 100 Bonus per referral");
    EXPECT_TRUE(namedChild<QWidget>(sheet, "referralSheetFigures")->isVisible());
    EXPECT_EQ(labelText(sheet, "referralSheetSuccessful"), "2");
    EXPECT_EQ(labelText(sheet, "referralSheetPending"), "1");
    EXPECT_EQ(labelText(sheet, "referralSheetEarned"), "Rs 200");
    EXPECT_EQ(labelText(sheet, "referralSheetCode"), "TV9X3M");

    namedChild<KitButton>(sheet, "referralSheetShare")->click();
    const auto& share = *PluginRegistry::instance().get<FakeShare>(plugin_names::share);
    // The share may reach the fake plugin some time after the click, and last() needs a list that
    // is not empty.
    ASSERT_TRUE(waitUntil([&] { return !share.sharedTexts.isEmpty(); }));
    EXPECT_TRUE(share.sharedTexts.last().startsWith("🎉 Talvoro - Pakistan's #1 Smart AI Ledger!\n\nUse my Referral Code and earn Rs 100 Bonus!\n\n"
                                                    "🔑 Code: TV9X3M"))
        << share.sharedTexts.last().toStdString();
}

// Three records with three different statuses fit in a single page, so the pills and the missing
// "Load More" are checked together.
TEST_F(ReferralWidgetsTest, HistoryRowsShowBadgeAndPillAndNoLoadMoreAtTheTotal)
{
    script->records = {referred("r1", QString(), "pending"), referred("r2", QStringLiteral("sara malik"), "rewarded"),
                       referred("r3", QStringLiteral("Khalid"), "qualified")};
    QDialog* sheet = openMoreSheet();
    // openSheet() waits only for the sheet to be visible; the history can arrive later.
    ASSERT_TRUE(waitUntil([] { return more::referralProvider().state().history.size() == 3; }));
    settle();
    // The rows are checked by position below, so they must stand in the order the script returned
    // them.
    const QList<QWidget*> rows = sheet->findChildren<QWidget*>("referralHistoryRow");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(labelText(rows[0], "referralHistoryBadge"), "U") << "an empty name";
    EXPECT_EQ(labelText(rows[0], "referralHistoryPill"), "Pending");
    EXPECT_EQ(labelText(rows[0], "referralHistoryDate"), "14 Mar 2025");
    // The name was given as "sara malik": the badge takes its first letter and makes it a capital.
    EXPECT_EQ(labelText(rows[1], "referralHistoryBadge"), "S");
    EXPECT_EQ(labelText(rows[1], "referralHistoryPill"), "+Rs 100");
    EXPECT_EQ(labelText(rows[2], "referralHistoryPill"), "Qualified");
    EXPECT_FALSE(namedChild<KitButton>(sheet, "referralSheetLoadMore")->isVisible()) << "all three of three are shown";
}

TEST_F(ReferralWidgetsTest, LoadMoreFetchesTheNextPageUntilTheTotal)
{
    // 25 records make one full page of 20 and a rest of 5, so a single click has to reach the
    // total.
    for (int i = 0; i < 25; ++i)
        script->records << referred(QByteArray("r" + QByteArray::number(i)).constData(), QStringLiteral("Shop %1").arg(i), "pending");
    QDialog* sheet = openMoreSheet();
    ASSERT_TRUE(waitUntil([] { return more::referralProvider().state().history.size() == 20; }));
    settle();
    auto* more = namedChild<KitButton>(sheet, "referralSheetLoadMore");
    ASSERT_TRUE(more->isVisible());
    more->click();
    // Exactly 25 also checks the offset: asking again from 0 would bring the first 20 records back
    // instead of the last 5.
    ASSERT_TRUE(waitUntil([] { return more::referralProvider().state().history.size() == 25; }));
    settle();
    // The rows are counted apart from the state, so rows drawn twice or left out after the second
    // page would show up here.
    EXPECT_EQ(sheet->findChildren<QWidget*>("referralHistoryRow").size(), 25);
    EXPECT_FALSE(more->isVisible());
}

// Takes one sheet through three attempts: nothing typed, a code the service refuses, and the same
// code accepted.
TEST_F(ReferralWidgetsTest, ApplyingRefusesAnEmptyCodeSaysTheStoresReasonAndClosesOnSuccess)
{
    QDialog* sheet = openMoreSheet();
    ASSERT_TRUE(waitUntil([] { return more::referralProvider().state().hasLoaded; }));
    auto* apply = namedChild<KitButton>(sheet, "referralSheetApply");
    apply->click();
    settle();
    EXPECT_EQ(SnackBar::lastText(), "⚠️ Please enter a code first");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::refused);
    // The empty code was stopped before the service, which would have noted it.
    EXPECT_TRUE(script->applied.isEmpty());

    script->answer = {false, std::nullopt, QStringLiteral("Invalid referral code")};
    typeCode(sheet, "referralSheetCodeField", QStringLiteral("zz99"));
    EXPECT_EQ(namedChild<LabeledField>(sheet, "referralSheetCodeField")->text(), "ZZ99") << "typed in capitals";
    apply->click();
    // The warning from the empty attempt is still the last toast at this point, so the wait looks
    // for the error's own mark.
    ASSERT_TRUE(waitUntil([] { return SnackBar::lastText().startsWith("❌"); }));
    EXPECT_EQ(SnackBar::lastText(), "❌ Invalid referral code");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_TRUE(sheet->isVisible()) << "the sheet stays with the typed code";
    EXPECT_EQ(namedChild<LabeledField>(sheet, "referralSheetCodeField")->text(), "ZZ99");

    // Only the answer changes; the field still holds ZZ99, so the next click sends the same code
    // without typing.
    script->answer = {true, std::nullopt, std::nullopt};
    // The sheet may be deleted once it closes. The guarded pointer then turns null, and the check
    // below takes null as closed.
    QPointer<QDialog> watched(sheet);
    apply->click();
    QDialog* done = nullptr;
    // Searched for under the host and not under the sheet, which is expected to be gone by then.
    ASSERT_TRUE(waitUntil([&] { return (done = host->findChild<QDialog*>("referralAppliedDialog")) && done->isVisible(); }));
    EXPECT_TRUE(!watched || !watched->isVisible());
    EXPECT_EQ(labelText(done, "referralAppliedTitle"), "🎉 Congratulations!");
    namedChild<KitButton>(done, "referralAppliedDone")->click();
    settle();

    // The next opening shows the note in place of the field.
    QDialog* again = openMoreSheet();
    // The script's stats were not touched after the success, so the note follows from the apply
    // itself and not from new figures.
    EXPECT_TRUE(namedChild<QWidget>(again, "referralSheetApplied")->isVisible());
    EXPECT_FALSE(namedChild<QWidget>(again, "referralSheetApplyArea")->isVisible());
    EXPECT_EQ(labelText(again, "referralSheetAppliedText"), "You have already applied a referral code");
}

TEST_F(ReferralWidgetsTest, TheSettingsSheetRedeemsATrimmedCodeOnce)
{
    // Set before the sheet opens, because opening it also builds the host with the banner, and
    // that starts the load that reads the stats.
    script->stats->referralCode = QStringLiteral("TVALI1");
    QDialog* sheet = openSettingsSheet();
    ASSERT_TRUE(waitUntil([] { return more::referralProvider().state().hasLoaded; }));
    settle();
    EXPECT_EQ(labelText(sheet, "referralRedeemCode"), "TVALI1");
    namedChild<KitButton>(sheet, "referralRedeemCopy")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "TVALI1");
    EXPECT_EQ(SnackBar::lastText(), "Referral code copied to clipboard!");

    // The store's own refusal is what the toast says.
    namedChild<KitButton>(sheet, "referralRedeemButton")->click();
    // The toast about copying is still the last one when the button is clicked, so the wait is for
    // the exact new text.
    ASSERT_TRUE(waitUntil([] { return SnackBar::lastText() == "Please enter a referral code"; }));
    EXPECT_TRUE(script->applied.isEmpty());

    script->answer = {true, std::nullopt, std::nullopt};
    // The blanks on both sides and the small letters are deliberate: "  sara42 " has to reach the
    // service as "SARA42".
    typeCode(sheet, "referralRedeemField", QStringLiteral("  sara42 "));
    QPointer<QDialog> watched(sheet);
    namedChild<KitButton>(sheet, "referralRedeemButton")->click();
    ASSERT_TRUE(waitUntil([&] { return !watched || !watched->isVisible(); }));
    // Comparing the whole list shows that one call was made, with the trimmed code, and that the
    // empty attempt before it left nothing behind.
    EXPECT_EQ(script->applied, QStringList{"SARA42"});
    EXPECT_EQ(SnackBar::lastText(), "Referral code applied successfully! Reward will be credited after business setup.");

    QDialog* again = openSettingsSheet();
    EXPECT_TRUE(namedChild<QWidget>(again, "referralRedeemApplied")->isVisible());
    EXPECT_FALSE(namedChild<QWidget>(again, "referralRedeemArea")->isVisible()) << "no field and no REDEEM once a code is used";
}

TEST_F(ReferralWidgetsTest, Pictures)
{
    script->records = {referred("r1", QStringLiteral("Sara Malik"), "rewarded"), referred("r2", QStringLiteral("Khalid Mehmood"), "pending")};
    // Loaded before the first picture, so the code and the figures are drawn in place of the dots.
    run(more::referralProvider().loadReferralData());
    for (const char* lang : {"en", "ur"}) {
        run(localeProvider().setLocale(QString::fromLatin1(lang)));
        for (const QSize size : {QSize(1366, 768), QSize(400, 800)}) {
            // Gives each of the four rounds its own file name: en_1366, en_400, ur_1366 and
            // ur_400.
            const QString tag = QStringLiteral("%1_%2").arg(QLatin1String(lang)).arg(size.width());
            // Set before the host is built, so its widgets are laid out in the right direction
            // from the start.
            qApp->setLayoutDirection(QLatin1String(lang) == QLatin1String("ur") ? Qt::RightToLeft : Qt::LeftToRight);
            QWidget* shown = showHost(size.width(), size.height());
            EXPECT_TRUE(layoutFaults(*shown).isEmpty()) << tag.toStdString() << ": " << layoutFaults(*shown).join("; ").toStdString();
            renderPng(*shown, "referral_banner_" + tag, size.width(), size.height());
            QDialog* sheet = openMoreSheet();
            ASSERT_TRUE(waitUntil([] { return more::referralProvider().state().history.size() == 2; }));
            settle();
            EXPECT_TRUE(layoutFaults(*shown).isEmpty()) << tag.toStdString() << ": " << layoutFaults(*shown).join("; ").toStdString();
            renderPng(*shown, "referral_sheet_" + tag, size.width(), size.height());
            // Closed before the settings sheet opens, so each picture holds one sheet only.
            sheet->reject();
            settle();
            QDialog* settings = openSettingsSheet();
            renderPng(*shown, "referral_redeem_" + tag, size.width(), size.height());
            settings->reject();
            settle();
            // The next round then builds every widget anew in its own language, direction and
            // size.
            host.reset();
            settle();
        }
    }
    // The direction belongs to the whole application and would otherwise carry over into the tests
    // that follow.
    qApp->setLayoutDirection(Qt::LeftToRight);
}

} // namespace
} // namespace tv
