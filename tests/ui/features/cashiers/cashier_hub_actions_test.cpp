// The hub's actions on a real roster and real bills of an offline owner's counter: the removal
// questions act only on the red button's answer, a historical name leaves the cards but not the
// store's figures, the owner's counter cannot be removed, a new PIN is shown once, the store's
// notices and reasons are said, and every roster action is refused off the owner's own device.
#include "core/offline/offline_repository.h"
#include "core/utils/clock.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "features/customers/state/customer_notifier.h"
#include "l10n/translate.h"
#include "core/widgets/buttons.h"
#include "features/cashiers/screens/cashier_dashboard_screen.h"
#include "features/cashiers/state/cashier_sales_figures.h"
#include "features/cashiers/widgets/cashier_hub_card.h"
#include "features/cashiers/widgets/cashier_hub_card_list.h"
#include "features/cashiers/widgets/cashier_hub_detail_list.h"
#include "features/cashiers/widgets/cashier_hub_detail_panel.h"
#include "features/cashiers/widgets/cashier_hub_detail_sheet.h"
#include "features/cashiers/widgets/cashier_hub_figure_chip.h"
#include "features/cashiers/widgets/cashier_hub_header.h"
#include "support/fake_clock.h"
#include "ui/features/cashiers/cashier_editor_fixture.h"
#include "ui/features/chosen_language.h"

#include <QtPdf/QPdfDocument>
#include <QtGui/QTextDocument>
#include <QtGui/QGlyphRun>
#include <QtGui/QTextLayout>
#include <QtWidgets/QScrollBar>

namespace tv {
namespace {

// The server side of the PINs: what the roster asked of it, and the PIN it hands out next.
struct HubPinDesk {
    // Entries are kept in call order as a verb, a bar and the cashier's id, for instance "issue|"
    // followed by Sara's id. Tests compare these strings, so the form must stay the same in every
    // method below.
    QStringList calls;
    // Reset to nothing, it makes a renewal end without a PIN.
    std::optional<QString> nextPin = QStringLiteral("4821");
    // false: the devices cannot be told of a stop or a restore.
    bool tells = true;
};

class HubPins final : public CashierPinService {
public:
    // The store owns the service while the desk stays with the test. Through the reference, a
    // change to nextPin or tells takes effect at the next call, and the calls can be read back.
    explicit HubPins(HubPinDesk& desk) : m_desk(desk) {}
    QCoro::Task<std::optional<QString>> issue(QString cashierId, QString, QString) override
    {
        m_desk.calls << "issue|" + cashierId;
        co_return std::optional<QString>(m_desk.nextPin);
    }
    QCoro::Task<bool> revoke(QString cashierId) override
    {
        m_desk.calls << "revoke|" + cashierId;
        co_return true;
    }
    QCoro::Task<bool> setAccess(bool enabled, QString cashierId, QString, QString) override
    {
        // The call is noted before the answer is given, so a stop or restore that the devices
        // weren't told of is in the list as well.
        m_desk.calls << QStringLiteral("%1|%2").arg(enabled ? "on" : "off", cashierId);
        co_return m_desk.tells;
    }
    QCoro::Task<bool> remove(QString cashierId, QString, QString) override
    {
        m_desk.calls << "remove|" + cashierId;
        co_return true;
    }

private:
    HubPinDesk& m_desk;
};

// Runs the hub on one roster cashier, Sara, and on two names known only from bills, Khalid and the
// owner's counter. The store, the repository and the figures are real; the clock and the PIN
// service are replaced.
class CashierHubActionsTest : public test::CashierEditorTest {
protected:
    void SetUp() override
    {
        // Noon of a fixed day: "Today" holds the bills whatever the hour the test runs at.
        Clock::setInstance(&clock);
        // The clock is already replaced at this point, so whatever the base set-up reads from it
        // is the fixed day. The base also installs its queued PIN service, which the next line
        // exchanges for the recording one.
        CashierEditorTest::SetUp();
        store().setPinService(std::make_unique<HubPins>(desk));
        const std::optional<IssuedCashierPin> sara = test::run(store().addAllocation(
            QStringLiteral("Sara"), QStringLiteral("Counter 1"), QStringLiteral("16:00"), std::nullopt, QStringLiteral("Morning Shift"),
            QStringLiteral("08:00")));
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on
        // saraId.
        ASSERT_TRUE(sara.has_value());
        saraId = sara->entry.id;
        // Khalid and the owner's counter billed today without being on the roster.
        bill("H-1", at(-60), "Khalid", 700.0);
        // With Khalid's 700 this makes the day's store total 1000, which the removal test reads
        // from the header.
        bill("H-2", at(-60), "Owner / Main Counter", 300.0);
        // Adding Sara has already asked for a PIN. Clearing the list leaves each test with just
        // the calls that it causes itself.
        desk.calls.clear();
    }
    void TearDown() override
    {
        // The base is torn down while the fixed clock is still in place. The pointer is then
        // cleared, because the clock is a member and ends with this object.
        CashierEditorTest::TearDown();
        Clock::setInstance(nullptr);
    }
    // A moment of the fixed day, seconds from its noon.
    QString at(int seconds) const { return clock.now().addSecs(seconds).toString(Qt::ISODateWithMs); }
    static void bill(const QString& number, const QString& at, const QString& cashier, double total, QVariantMap more = {})
    {
        // The invoice number also serves as the row's id in insertLocal, so a return or an invoice
        // line can refer to the bill by a number such as H-1.
        QVariantMap row{{"business_id", test::kEditorShop}, {"invoice_number", number}, {"total_amount", total}, {"status", "paid"},
                        {"payment_method", "cash"}, {"created_at", at}, {"cashier_name", cashier}};
        // Inserting a map overwrites the keys that are already there, so a test can replace the
        // status or the payment method as well as add a field.
        row.insert(more);
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("invoices", number, row)));
    }
    // The default of three cards is Sara, Khalid and the owner's counter. window replaces the
    // host, so a hub from an earlier call must be deleted first or be left unused.
    CashierDashboardScreen* openHub(int cards = 3, int width = 1366)
    {
        QWidget& w = window(width);
        hub = new CashierDashboardScreen(&w);
        hub->resize(w.size());
        hub->show();
        // Both conditions are needed: cards can be there before the figures have loaded, and
        // loaded figures don't yet prove that the cards were built.
        EXPECT_TRUE(test::waitUntil([this, cards] { return !hub->figures()->state().loading && hub->cards().size() == cards; }));
        return hub;
    }
    void tap(const QString& name)
    {
        // The ASSERT below ends just this helper, which is why callers go on to check the name
        // that the detail panel shows.
        CashierHubCard* card = hub->cardList()->cardOf(name);
        ASSERT_NE(card, nullptr) << name.toStdString();
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(120, 20));
    }
    KitButton* removeButtonOf(const QString& name)
    {
        CashierHubCard* card = hub->cardList()->cardOf(name);
        // Gives null when there is no card of that name.
        return card ? card->removeButton() : nullptr;
    }
    bool listed(const QString& name) const { return hub->cashierNames().contains(name); }

    test::FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(12, 0))};
    HubPinDesk desk;
    QString saraId;
    // A child of the host window, which deletes it. Tests that open several hubs delete the old
    // one themselves before the next.
    CashierDashboardScreen* hub = nullptr;
};

TEST_F(CashierHubActionsTest, RemovalActsOnlyOnTheRedButton)
{
    openHub();
    // The roster's cashier comes first, followed by the names that are known from bills alone.
    ASSERT_EQ(hub->cashierNames(), (QStringList{"Sara", "Khalid", "Owner / Main Counter"}));
    // The owner's counter stands for the owner: nothing to remove.
    EXPECT_FALSE(removeButtonOf("Owner / Main Counter")->isVisibleTo(hub));
    EXPECT_EQ(removeButtonOf("Khalid")->text(), "Remove Cashier");

    // The three ways to answer the question; one of them may remove.
    enum class Way { escape, cancel, confirm };
    // The order matters: both refusals for a name come before its confirmation, because the card
    // and its button are gone after that.
    const struct {
        const char* cashier;
        Way way;
        const char* question;
        bool removed;
    } cases[] = {
        {"Sara", Way::escape, "Remove Cashier \"Sara\"?", false},
        {"Sara", Way::cancel, "Remove Cashier \"Sara\"?", false},
        {"Khalid", Way::escape, "Remove Cashier \"Khalid\"?", false},
        {"Khalid", Way::cancel, "Remove Cashier \"Khalid\"?", false},
        {"Sara", Way::confirm, "Remove Cashier \"Sara\"?", true},
        {"Khalid", Way::confirm, "Remove Cashier \"Khalid\"?", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cashier << " " << int(c.way));
        // Fetched again in each round, since a removal changes the list of cards.
        KitButton* remove = removeButtonOf(c.cashier);
        ASSERT_NE(remove, nullptr);
        QTest::mouseClick(remove, Qt::LeftButton);
        auto* dialog = waitForDialog<AppDialog>("cashierHubRemoveDialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->titleLabel()->text(), c.question);
        switch (c.way) {
        case Way::escape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case Way::cancel:
            click(dialog, "cashierHubRemoveCancel");
            break;
        case Way::confirm:
            click(dialog, "cashierHubRemoveConfirm");
            break;
        }
        ASSERT_TRUE(gone("cashierHubRemoveDialog"));
        // A removal finishes some time after the dialog closes, so it is waited for. A refusal has
        // no event to wait for; settling gives a wrong removal the time to show itself before the
        // check.
        if (c.removed)
            EXPECT_TRUE(test::waitUntil([&] { return !listed(c.cashier); }));
        else
            test::settle();
        EXPECT_EQ(listed(c.cashier), !c.removed);
    }
    // Only the confirmed removal of the roster cashier reached the PINs.
    EXPECT_FALSE(desk.calls.isEmpty());
    // Khalid has no roster entry and so no PIN to withdraw. A call made for him would carry
    // another ending than Sara's id.
    for (const QString& call : desk.calls)
        EXPECT_TRUE(call.endsWith(saraId)) << call.toStdString();
    // The removed name is kept in lower case, so "Khalid" is found as "khalid".
    EXPECT_TRUE(store().state().deletedCashierNames.contains("khalid"));
    // Khalid's bills still count in the store's figures.
    ASSERT_TRUE(test::waitUntil([this] { return !hub->figures()->state().loading && hub->cashierNames() == QStringList{"Owner / Main Counter"}; }));
    // The chip's text is rich text. The document turns it into plain words, and plain then takes
    // out the direction marks.
    QTextDocument net;
    net.setHtml(hub->header()->storeNetChip()->text());
    // 700 from Khalid and 300 from the owner's counter: the sum hasn't dropped although Khalid's
    // card is gone.
    EXPECT_EQ(test::plain(net.toPlainText()), "Store Net (Today): Rs. 1000");
}

TEST_F(CashierHubActionsTest, AReturnReadsOneMinusInTheDetailPanel)
{
    // Khalid took 500 back on his own bill; Sara returned nothing.
    QVariantMap back{{"business_id", test::kEditorShop}, {"invoice_number", "H-3"}, {"total_amount", -500.0}, {"status", "returned"},
                     {"payment_method", "cash"}, {"created_at", at(-30)},
                     {"cashier_name", "Khalid"}, {"returned_from_invoice_id", "H-1"}};
    // The amount is stored as -500 and Returns is itself shown with a minus, so adding a sign to
    // the stored value would print two.
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("invoices", "H-3", back)));
    openHub();
    ASSERT_TRUE(test::waitUntil([this] { return hub->cardList()->cardOf("Khalid") != nullptr; }));
    QTest::mouseClick(hub->cardList()->cardOf("Khalid"), Qt::LeftButton, {}, QPoint(200, 20));
    // The same panel is filled again for another cashier, so this pointer also serves for Sara
    // further down.
    CashierHubDetailPanel* panel = hub->detailPanel();
    ASSERT_EQ(panel->cashierName(), "Khalid");
    EXPECT_EQ(panel->figure("Returns"), "-Rs. 500");
    const QStringList rows = panel->list()->rowTexts();
    // The space after the number keeps a longer number such as H-30 from matching.
    const auto returned = std::find_if(rows.begin(), rows.end(), [](const QString& r) { return r.startsWith("H-3 "); });
    ASSERT_NE(returned, rows.end()) << rows.join('\n').toStdString();
    // The amount is the last of the parts that " | " separates.
    EXPECT_EQ(returned->section(" | ", -1), "-Rs. 500") << returned->toStdString();
    QTest::mouseClick(hub->cardList()->cardOf("Sara"), Qt::LeftButton, {}, QPoint(200, 20));
    // A zero gets no minus at all.
    EXPECT_EQ(panel->figure("Returns"), "Rs. 0");
}

TEST_F(CashierHubActionsTest, ABillRowSaysItsMethodInTheChosenLanguageAndNoCountWithoutLines)
{
    // H-1 (cash) came without its lines; H-4 was paid by card with two lines; H-5 by a wallet.
    bill("H-4", at(-20), "Khalid", 250.0, {{"payment_method", "Card"}});
    // Two lines of 125 make up the 250 of H-4; they are tied to it by invoice_id.
    for (const char* id : {"h4-1", "h4-2"})
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(
            "invoice_items", id, {{"invoice_id", "H-4"}, {"product_name", "Tea"}, {"quantity", 1.0}, {"unit_price", 125.0}, {"total_price", 125.0}})));
    bill("H-5", at(-10), "Khalid", 90.0, {{"payment_method", "JazzCash"}});
    // Chosen before the hub opens and before the expected words are translated, so both sides use
    // the same language.
    test::chooseLanguage(QStringLiteral("ur"));
    openHub();
    tap("Khalid");
    CashierHubDetailPanel* panel = hub->detailPanel();
    ASSERT_EQ(panel->cashierName(), "Khalid");
    const QStringList rows = panel->list()->rowTexts();
    // An items value of 0 stands for a bill stored without lines, where no count may appear. The
    // last method isn't a word to translate and has to come out just as it was stored.
    const struct {
        const char* number;
        QString method;
        int items;
    } cases[] = {{"H-1", translate(QStringLiteral("Cash")), 0}, {"H-4", QStringLiteral("کارڈ"), 2}, {"H-5", QStringLiteral("JazzCash"), 0}};
    // Were the Urdu word missing, translate would give the English one and the comparison below
    // would prove nothing.
    ASSERT_NE(cases[0].method, "Cash") << "an Urdu word to tell apart";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const QString& r) { return r.startsWith(QString::fromLatin1(c.number) + u' '); });
        ASSERT_NE(row, rows.end()) << rows.join('\n').toStdString();
        // The middle part of a row is itself a list separated by bullets: the method is its third
        // entry, and the count, where there is one, its fourth.
        const QStringList parts = row->section(QStringLiteral(" | "), 1, 1).split(QStringLiteral(" \u2022 "));
        ASSERT_GE(parts.size(), 3) << row->toStdString();
        EXPECT_EQ(parts[2], c.method) << row->toStdString();
        // value gives an empty text when the fourth entry is missing, so the check fails without
        // reading past the end.
        if (c.items)
            EXPECT_EQ(parts.value(3), translate(QStringLiteral("%1 items")).arg(c.items)) << row->toStdString();
        else
            EXPECT_EQ(parts.size(), 3) << "no count for a bill stored without its lines: " << row->toStdString();
    }
}

TEST_F(CashierHubActionsTest, ANewPinIsShownOnceAndTheCardKeepsOnlyItsDate)
{
    openHub();
    // Sara was added with the desk's first PIN. Giving out another one here makes sure that the
    // digits in the dialog come from this renewal.
    desk.nextPin = QStringLiteral("5930");
    QTest::mouseClick(hub->cardList()->cardOf("Sara")->newPinButton(), Qt::LeftButton);
    auto* dialog = waitForDialog<AppDialog>("cashierPinQrDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(test::labelText(dialog, "cashierPinDigits"), "5930");
    // Closing the dialog ends the one showing; after it the digits may not be found in the hub.
    dialog->reject();
    ASSERT_TRUE(gone("cashierPinQrDialog"));
    EXPECT_TRUE(desk.calls.contains("issue|" + saraId));
    // The check stops at the fixed words, because the date after them depends on the clock.
    EXPECT_TRUE(hub->cardList()->cardOf("Sara")->pinChip()->text().startsWith("PIN set "));
    // Goes through the labels of the whole hub, detail panel included, and not just Sara's card.
    for (QLabel* label : hub->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains("5930")) << label->objectName().toStdString();
}

// Where the minus of a label's amount is drawn against the symbol's first letter, its text laid
// out right to left as an Urdu window lays it: negative when the minus stands before the symbol.
qreal minusBeforeSymbol(const QLabel* label)
{
    // Positions are needed in the text as it is drawn, so the markup is taken off first. The
    // direction marks stay in, as they decide where the minus lands.
    QTextDocument doc;
    doc.setHtml(label->text());
    const QString text = doc.toPlainText();
    const int minus = int(text.indexOf(u'-'));
    const int symbol = int(text.indexOf(QStringLiteral("Rs")));
    // This checks the order of the characters in the text. The drawn order can still differ in a
    // right-to-left line, and that is what the layout below measures.
    EXPECT_TRUE(minus >= 0 && symbol > minus) << text.toStdString();
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Just one line is created, so it is made wide enough to hold the whole text.
    line.setLineWidth(2000);
    layout.endLayout();
    // Takes the smallest left edge of the glyphs drawn for one character. If neither character had
    // a glyph, both would give 1e9 and the difference would be 0, which fails the callers' check
    // for a negative value.
    const auto leftOf = [&layout](int index) {
        qreal x = 1e9;
        for (const QGlyphRun& run : layout.glyphRuns(index, 1))
            x = std::min(x, run.boundingRect().left());
        return x;
    };
    // With the minus drawn at 10 and the symbol at 16 this gives -6; with the minus behind the
    // symbol it turns positive.
    return leftOf(minus) - leftOf(symbol);
}

TEST_F(CashierHubActionsTest, ANegativeNetReadsOneMinusBeforeTheSymbolInEnglishAndUrdu)
{
    // Khalid took back more than he sold today.
    bill("H-3", at(-30), "Khalid", -1000.0, {{"status", "returned"}, {"returned_from_invoice_id", "H-1"}});
    // Each round opens a new hub after choosing the language, so the whole screen is built in it.
    for (const char* language : {"en", "ur"}) {
        SCOPED_TRACE(language);
        test::chooseLanguage(QString::fromLatin1(language));
        openHub();
        tap("Khalid");
        CashierHubDetailPanel* panel = hub->detailPanel();
        ASSERT_EQ(panel->cashierName(), "Khalid");
        // The 700 sold less the 1000 taken back leaves -300.
        EXPECT_EQ(test::plain(hub->cardList()->cardOf("Khalid")->netLabel()->text()), "-Rs. 300");
        EXPECT_EQ(panel->figure("Net Sales"), "-Rs. 300");
        EXPECT_EQ(panel->figure("Returns"), "-Rs. 1000");
        // The cash figure stays at the 700 sold: the return was in cash too, but it is counted
        // under Returns and in the net.
        EXPECT_EQ(panel->figure("Cash"), "Rs. 700");
        for (const char* chip : {"cashierHubFigure_Returns", "cashierHubFigure_Net Sales"})
            EXPECT_LT(minusBeforeSymbol(panel->findChild<QLabel*>(QLatin1String(chip))), 0) << chip;
        EXPECT_LT(minusBeforeSymbol(hub->cardList()->cardOf("Khalid")->netLabel()), 0) << "the card's net";
        // Deleted before the next round replaces the window that it is a child of.
        delete hub;
    }
    // The loop ended with Urdu, so the pictures below are rendered in that language without
    // choosing it again.
    static constexpr Look kUrdu[] = {{"urdu_desktop", false, true, 1366, 768}, {"urdu_phone", false, true, 400, 800}};
    const auto onKhalid = [](QWidget& w) -> QWidget* {
        // The cast relies on the factory handed to renderLooks below, which makes this very type.
        auto& screen = static_cast<CashierDashboardScreen&>(w);
        EXPECT_TRUE(test::waitUntil([&] { return !screen.figures()->state().loading && screen.cardList()->cardOf("Khalid"); }));
        screen.cardList()->cardOf("Khalid")->setFocus();
        // On a narrow window a tap opens the detail sheet over the cards. The card is therefore
        // tapped just in the wide window, where the panel stands beside the list, and the phone's
        // picture keeps the cards.
        if (screen.width() >= CashierDashboardScreen::kWideFrom)
            QTest::mouseClick(screen.cardList()->cardOf("Khalid"), Qt::LeftButton, {}, QPoint(120, 20));
        return nullptr;
    };
    renderLooks(QStringLiteral("cashier_hub_returns"), [] { return new CashierDashboardScreen; }, onKhalid, kUrdu);
}

TEST_F(CashierHubActionsTest, TwoNamesDifferingInCaseEachRenewTheirOwnPin)
{
    const std::optional<IssuedCashierPin> upper = test::run(store().addAllocation(
        QStringLiteral("SARA"), QStringLiteral("Counter 2"), QStringLiteral("23:00"), std::nullopt, QStringLiteral("Evening Shift"),
        QStringLiteral("16:00")));
    ASSERT_TRUE(upper.has_value());
    // Drops the request for a PIN that adding SARA has just caused.
    desk.calls.clear();
    struct Case {
        int width;
        QString name;
        QString id;
    };
    // Both names are tried in both layouts, since a wide window renews from the panel and a narrow
    // one from the sheet.
    const Case cases[] = {{1366, "SARA", upper->entry.id}, {1366, "Sara", saraId}, {400, "SARA", upper->entry.id}, {400, "Sara", saraId}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.name.toStdString());
        openHub(4, c.width);
        // Sara and SARA keep their own cards, in the order in which they were added.
        ASSERT_EQ(hub->cashierNames(), (QStringList{"Sara", "SARA", "Khalid", "Owner / Main Counter"}));
        tap(c.name);
        CashierHubDetailPanel* panel = hub->detailPanel();
        // On a narrow window the details are in a sheet with a panel of its own, so the button
        // must be taken from that one.
        if (c.width < CashierDashboardScreen::kWideFrom) {
            CashierHubDetailSheet* sheet = nullptr;
            ASSERT_TRUE(test::waitUntil([&] { return (sheet = host->findChild<CashierHubDetailSheet*>()) && sheet->isVisible(); }));
            panel = sheet->panelView();
        }
        ASSERT_EQ(panel->cashierName(), c.name);
        ASSERT_TRUE(panel->newPinButton()->isVisibleTo(panel));
        QTest::mouseClick(panel->newPinButton(), Qt::LeftButton);
        auto* dialog = waitForDialog<AppDialog>("cashierPinQrDialog");
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
        ASSERT_TRUE(gone("cashierPinQrDialog"));
        // Comparing the whole list shows that there was one request and for whom. A lookup that
        // ignored case could take the first match and send Sara's id for SARA.
        EXPECT_EQ(desk.calls, QStringList{"issue|" + c.id});
        desk.calls.clear();
        delete hub;
    }
}

TEST_F(CashierHubActionsTest, TheStoresNoticesAndReasonsAreSaidInTheChosenLanguage)
{
    // Offline: every change is kept on this PC and not yet shared; a renewal gets no PIN.
    test::chooseLanguage(QStringLiteral("ur"));
    // Translated after the language was chosen, as the hub's own messages will be.
    const QString notShared = translate(CashierAllocationNotifier::kNotShared);
    const QString noPin = translate(CashierAllocationNotifier::kNoPinIssued);
    ASSERT_NE(notShared, CashierAllocationNotifier::kNotShared) << "an Urdu text to tell apart";
    ASSERT_NE(noPin, CashierAllocationNotifier::kNoPinIssued);
    // Two notices of one change: each is translated on its own, then both are said.
    const QString untoldAndNotShared = translate(CashierAllocationNotifier::kDevicesNotTold) + u' ' + notShared;
    openHub();
    enum class Act { stop, restoreUntold, renewWithoutPin, remove };
    // The expected texts are held by reference to the strings above, which live as long as the
    // test.
    const struct {
        Act act;
        const QString& said;
    } cases[] = {{Act::stop, notShared}, {Act::restoreUntold, untoldAndNotShared}, {Act::renewWithoutPin, noPin}, {Act::remove, notShared}};
    // The rounds build on each other: the stop leaves Sara inactive so that she can be restored,
    // and she is removed last because the other actions need her card.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.act));
        // Stop and remove expect the same words, so a text left from an earlier round must not be
        // able to satisfy the wait.
        SnackBar::clearLast();
        CashierHubCard* sara = hub->cardList()->cardOf("Sara");
        ASSERT_NE(sara, nullptr);
        switch (c.act) {
        case Act::stop:
            QTest::mouseClick(sara->accessButton(), Qt::LeftButton);
            // Sara is the one cashier on the roster, so the first entry is hers.
            ASSERT_TRUE(test::waitUntil([this] { return !store().state().allocations.first().isActive; }));
            break;
        case Act::restoreUntold:
            // Stays false for the later rounds, but the removal goes through another method that
            // doesn't look at it, so its notice comes without the part about the devices.
            desk.tells = false;
            QTest::mouseClick(sara->accessButton(), Qt::LeftButton);
            ASSERT_TRUE(test::waitUntil([this] { return store().state().allocations.first().isActive; }));
            break;
        case Act::renewWithoutPin:
            desk.nextPin.reset();
            QTest::mouseClick(sara->newPinButton(), Qt::LeftButton);
            break;
        case Act::remove:
            QTest::mouseClick(sara->removeButton(), Qt::LeftButton);
            // If the question didn't appear, click gets a null root and reports it.
            click(waitForDialog<AppDialog>("cashierHubRemoveDialog"), "cashierHubRemoveConfirm");
            break;
        }
        EXPECT_TRUE(test::waitUntil([&] { return SnackBar::lastText() == c.said; })) << SnackBar::lastText().toStdString();
        EXPECT_EQ(find<QDialog>("cashierPinQrDialog"), nullptr) << "no PIN dialog without a PIN";
    }
}

TEST_F(CashierHubActionsTest, OffTheOwnersOwnDeviceEveryRosterActionIsRefused)
{
    // The role is set in two places, the cached preference and the session, so that neither still
    // names the owner. The check after them makes sure of it before any action is tried.
    context().preferences().setValue("cached_device_role", QStringLiteral("manager"));
    test::run(DeviceSessionService::preloadCachedRole());
    DeviceSessionService::instance().setSession({{"role", "manager"}, {"permission_level", 4}, {"device_name", "Counter 2"}});
    ASSERT_FALSE(DeviceSessionService::instance().isOwner());
    openHub();
    // A copy, not a reference, so the comparisons at the end are with the roster as it was before
    // the actions.
    const CashierAllocationState before = store().state();
    const CashierAllocationModel sara = before.allocations.first();
    const QString refused = translate(CashierAllocationNotifier::kOwnerOnly);
    // The signals are emitted directly, so each request reaches its handler whether or not the hub
    // shows the button for it on this device. The refusal has to come from the handling itself.
    const std::pair<const char*, std::function<void()>> asks[] = {
        {"card: new PIN", [&] { emit hub->cardList()->newPinRequested(sara); }},
        {"card: stop access", [&] { emit hub->cardList()->accessToggleRequested(sara); }},
        {"card: remove", [&] { emit hub->cardList()->removeRequested(sara); }},
        {"card: remove a name", [&] { emit hub->cardList()->removeHistoricalRequested(QStringLiteral("Khalid")); }},
        {"panel: new PIN", [&] { emit hub->detailPanel()->newPinRequested(sara); }},
        {"panel: test on counter", [&] { emit hub->detailPanel()->counterRequested(sara.id); }},
        {"header: allocate", [&] { emit hub->header()->allocateRequested(); }},
        {"header: owner billing", [&] { emit hub->header()->ownerBillingRequested(); }},
    };
    for (const auto& [what, ask] : asks) {
        SCOPED_TRACE(what);
        // The same refusal is expected each time, so the last one is cleared to make every action
        // earn its own.
        SnackBar::clearLast();
        ask();
        test::settle();
        EXPECT_EQ(SnackBar::lastText(), refused);
        // A refusal has to come before a question, a PIN or the editor is shown.
        for (const char* dialog : {"cashierHubRemoveDialog", "cashierPinQrDialog", "cashierAllocationDialog"})
            EXPECT_EQ(find<QDialog>(dialog), nullptr) << dialog;
    }
    // Together with the comparisons below this shows that the refused actions left no trace,
    // neither at the PIN service nor in the roster.
    EXPECT_TRUE(desk.calls.isEmpty()) << desk.calls.join(", ").toStdString();
    EXPECT_EQ(store().state().allocations, before.allocations);
    EXPECT_EQ(store().state().deletedCashierNames, before.deletedCashierNames);
    EXPECT_EQ(store().state().activeAllocationId, before.activeAllocationId);
}

TEST_F(CashierHubActionsTest, APublishKeepsTheSameCashiersListWhereItWasScrolled)
{
    // One bill a minute from 11:00 to 11:39, so the forty of them fall within the fixed day and
    // give a list long enough to scroll.
    for (int i = 0; i < 40; ++i)
        bill(QStringLiteral("K-%1").arg(i), at(-3600 + i * 60), "Khalid", 100.0);
    openHub();
    // There are two summaries for three cards, because Sara has sold nothing.
    ASSERT_TRUE(test::waitUntil([this] { return hub->figures()->state().summaries.size() == 2 && !hub->figures()->state().loading; }));
    tap("Khalid");
    CashierHubDetailList* list = hub->detailPanel()->list();
    // A scroll bar limits a value to its maximum, so the position 600 can be set only once the
    // list is longer than that.
    ASSERT_TRUE(test::waitUntil([list] { return list->verticalScrollBar()->maximum() > 600; }));
    // The row is chosen before scrolling, because making an index current can itself move the
    // view.
    list->setCurrentIndex(list->model()->index(20, 0));
    list->verticalScrollBar()->setValue(600);
    // The roster changes under it: the panel is shown again for the same cashier.
    ASSERT_TRUE(test::run(store().toggleCashierAccess(saraId, false)));
    // Sara's badge shows that the hub has taken in the change. Without this wait the position
    // might be read before the panel is filled again.
    ASSERT_TRUE(test::waitUntil([this] { return hub->cardList()->cardOf("Sara")->badge()->isVisibleTo(hub); }));
    test::settle();
    EXPECT_EQ(hub->detailPanel()->cashierName(), "Khalid");
    EXPECT_EQ(list->verticalScrollBar()->value(), 600);
    // The chosen row has to survive the refill as well as the scroll position.
    EXPECT_EQ(list->currentIndex().row(), 20);
    // Another cashier's list starts at its top.
    tap("Sara");
    // The same list widget serves both cashiers, so the old position would remain if it weren't
    // reset for a new name.
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
}

TEST_F(CashierHubActionsTest, TheCashiersPdfNamesTheCustomerABillKnowsOnlyById)
{
    // The customers must have finished loading before one is added and read back.
    ASSERT_TRUE(test::waitUntil([] { return !customersProvider().state().isLoading(); }));
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ahmed Raza", .phone = "03001112223"})));
    // The new customer is the one entry in the list, so the first id is his.
    const QString ahmed = *customersProvider().state().listOrEmpty().first().id;
    // The bill carries the customer's id and no name, so the name in the PDF has to be looked up.
    bill("H-4", at(-20), "Khalid", 450.0, {{"customer_id", ahmed}});
    openHub();
    tap("Khalid");
    // The button is waited for, as a click on a disabled one would do nothing.
    ASSERT_TRUE(test::waitUntil([this] { return hub->detailPanel()->pdfButton()->isEnabled(); }));
    QTest::mouseClick(hub->detailPanel()->pdfButton(), Qt::LeftButton);
    PdfPreviewDialog* preview = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (preview = host->findChild<PdfPreviewDialog*>()) && preview->isVisible(); }));
    QString text;
    // The text of the pages is joined, so it doesn't matter on which page the bill is printed.
    for (int page = 0; page < preview->document()->pageCount(); ++page)
        text += preview->document()->getAllText(page).text();
    EXPECT_TRUE(text.contains("Ahmed Raza")) << text.toStdString();
    preview->reject();
}

} // namespace
} // namespace tv
