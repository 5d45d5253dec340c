// The held-bills sheet: its title, empty text and cards follow the held-bill store while open;
// "Resume" answers the bill, "Discard Hold" removes it without a question.
#include "features/pos/widgets/held_bills_sheet.h"
#include "features/pos/widgets/held_bills_sheet_view.h"

#include "core/offline/offline_repository.h"
#include "core/utils/async.h"
#include "ui/features/chosen_language.h"
#include "ui/features/pos/counter_cart_fixture.h"

#include <QtCore/QJsonArray>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv::test {
namespace {

// Each test writes held bills straight into the local repository, reloads the held-bill notifier,
// opens the sheet over a real window and reads its labels and buttons back by object name. The
// order matters: rows stored after the reload would not have been loaded, so seeding and loading
// come before opening. The sheet runs as a detached coroutine that hands its answer to the
// fixture, and tests wait on that answer after a click. One sheet pointer is shared by the helpers
// that read cards, so they work only once a sheet has been opened.
class HeldBillsSheetTest : public CounterCartTest {
protected:
    // A held bill as another counter may have stored it.
    static void store(const QString& id, std::optional<QString> note, std::optional<QString> holdNumber, QString itemsJson,
                      double total, QString tier = QStringLiteral("retail"), QString created = QStringLiteral("2026-12-17T14:35:00"))
    {
        // The model is filled by hand and not through holdBill, so a test can fix the time and
        // store states such as a missing number, unreadable lines or an unfamiliar tier.
        PosHeldBillModel h;
        h.id = id;
        h.businessId = kCartShopA;
        h.referenceNote = std::move(note);
        h.holdNumber = std::move(holdNumber);
        h.itemsJson = std::move(itemsJson);
        // An amount that fromDouble cannot turn into money is stored as a default Money instead of
        // stopping the helper.
        h.totalAmount = Money::fromDouble(total).value_or(Money{});
        h.priceTier = std::move(tier);
        // The text has no zone offset, so Qt reads it as local time. That is why 14:35 can be
        // expected on the card as 02:35 PM wherever the test runs.
        h.createdAt = h.updatedAt = QDateTime::fromString(created, Qt::ISODate);
        // The write bypasses the notifier's own methods, which is why the tests call loadHolds
        // afterwards. A failed ASSERT here returns from this helper only; the calling test goes
        // on.
        ASSERT_TRUE(run(OfflineRepository::instance().insertLocal(PosHoldsNotifier::kTable, id, h.toJson().toVariantMap())));
    }
    void openSheet()
    {
        // The window is made once and kept, so a test may open the sheet several times over the
        // same host.
        if (!host)
            window(400, 800);
        // Both results are cleared before the sheet starts, otherwise the answer of an earlier
        // opening would end the next wait at once.
        chosen.reset();
        answered = false;
        // The fixture is passed as a parameter and not captured: parameters are copied into the
        // coroutine's frame, while the lambda object itself is gone once this statement ends. The
        // answer is written before the flag, so whoever sees the flag set can read the bill.
        startDetached([](HeldBillsSheetTest* self) -> QCoro::Task<> {
            auto showing = showPosHeldBillsSheet(self->host.get(), self->symbol() + u' ');
            self->chosen = co_await showing;
            self->answered = true;
        }(this));
        sheet = waitForDialog<HeldBillsSheet>("heldBillsSheet");
        // The card helpers dereference this pointer without a check of their own.
        ASSERT_TRUE(sheet);
    }
    QStringList cards() const
    {
        // Each card becomes one string, title, tier in brackets, details, total, for example
        // "Table 4 [RETAIL] Walk-in • 0 items • 02:35 PM" and then the amount. Comparing the whole
        // list checks the order of the cards as well as their texts.
        QStringList out;
        for (QWidget* card : sheet->findChildren<QWidget*>("heldBillCard"))
            if (!card->property("holdId").isNull() && card->parentWidget())
                out << card->findChild<QLabel*>("heldBillTitle")->text() + " [" + card->findChild<QLabel*>("heldBillTier")->text() + "] "
                           + card->findChild<QLabel*>("heldBillDetails")->text() + " " + card->findChild<QLabel*>("heldBillTotal")->text();
        return out;
    }
    QWidget* cardOf(const QString& id) const
    {
        // A card without the property gives an empty string here, so it cannot match a real id.
        // With no match the result is null.
        for (QWidget* card : sheet->findChildren<QWidget*>("heldBillCard"))
            if (card->property("holdId").toString() == id)
                return card;
        return nullptr;
    }

    HeldBillsSheet* sheet = nullptr;
    // Empty both before an answer and after a plain close, so the separate flag is needed to tell
    // the two apart.
    std::optional<PosHeldBillModel> chosen;
    bool answered = false;
};

TEST_F(HeldBillsSheetTest, WithNoHeldBillsTheSheetSaysSo)
{
    openSheet();
    EXPECT_EQ(text("heldBillsTitle"), "Held / Parked Bills (0)");
    EXPECT_TRUE(find("heldBillsEmpty")->isVisible());
    EXPECT_EQ(text("heldBillsEmpty"), "No parked bills right now.\nTap \"Hold\" on POS to park a customer basket.");
    // The empty text must stand alone, with no leftover card beside it. The height checked next is
    // 800 × 0.72 = 576, give or take two pixels for rounding.
    EXPECT_TRUE(cards().isEmpty());
    // It takes 72 % of the window's height.
    EXPECT_NEAR(sheet->panel()->height(), 800 * 0.72, 2);
    // Closing ends the coroutine too, but with no bill in the answer.
    QTest::mouseClick(find<QToolButton>("heldBillsClose"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return answered; }));
    EXPECT_FALSE(chosen.has_value());
}

TEST_F(HeldBillsSheetTest, EachCardNamesItsBillAndShowsItsFigures)
{
    // Two lines holding three units in all. The cards are expected to say "2 items", so lines are
    // counted and not quantities.
    const QString two = QStringLiteral(R"([{"productId":"chai","name":"Chai","quantity":2},{"productId":"rice","name":"Rice","quantity":1}])");
    // 1499.6 is expected as 1500, since the card shows whole rupees.
    store("h1", QStringLiteral("Table 4"), QStringLiteral("HOLD-143500"), two, 1499.6, "wholesale", "2026-12-17T14:35:00");
    // Without a note the title falls back to the hold number.
    store("h2", std::nullopt, QStringLiteral("HOLD-090507"), two, 300, "retail", "2026-12-17T09:05:07");
    // With neither note nor number the title is "Held Bill", and lines that do not parse count as
    // 0 items.
    store("h3", std::nullopt, std::nullopt, QStringLiteral("not json {"), 0, "retail", "2026-12-17T08:00:00");
    run(posHoldsProvider().loadHolds(false));
    openSheet();
    const QString rs = symbol() + ' ';
    EXPECT_EQ(text("heldBillsTitle"), "Held / Parked Bills (3)");
    EXPECT_FALSE(find("heldBillsEmpty")->isVisible());
    // The expected order is newest first, 14:35, 09:05, 08:00, which is also the order in which
    // the bills were stored.
    EXPECT_EQ(cards(), (QStringList{"Table 4 [WHOLESALE] Walk-in • 2 items • 02:35 PM " + rs + "1500",
                                    "HOLD-090507 [RETAIL] Walk-in • 2 items • 09:05 AM " + rs + "300",
                                    "Held Bill [RETAIL] Walk-in • 0 items • 08:00 AM " + rs + "0"}));
    EXPECT_EQ(cardOf("h1")->findChild<QToolButton*>("heldBillDiscard")->toolTip(), "Discard Hold");

    // A bill whose lines do not read still resumes, into an empty basket.
    QTest::mouseClick(cardOf("h3")->findChild<QPushButton*>("heldBillResume"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return answered; }));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->id, "h3");
    // The basket is given a line first; only then does an empty basket after loadFromHold show
    // that the held bill replaced what was there.
    cart().addProduct(product("chai", 150), 1);
    cart().loadFromHold(*chosen);
    EXPECT_TRUE(cart().state().lines.isEmpty());
    EXPECT_EQ(posHoldsProvider().state().size(), 3) << "resuming keeps the held bill";
}

// The tier and the half of the day are the counter's words, in every language; what the shop
// stored (its note, its tier of another build) shows as stored.
TEST_F(HeldBillsSheetTest, TheTierAndTheTimeFollowTheLanguage)
{
    store("h1", QStringLiteral("Table 4"), std::nullopt, "[]", 1500, "wholesale", "2026-12-17T14:35:00");
    store("h2", QStringLiteral("Table 5"), std::nullopt, "[]", 300, "retail", "2026-12-17T09:05:07");
    // Noon is the edge of the twelve-hour clock: it must read 12:00 with the afternoon word. The
    // unfamiliar tier is expected in capitals, untranslated, in all three languages.
    store("h3", QStringLiteral("Table 6"), std::nullopt, "[]", 100, "special", "2026-12-17T12:00:00");
    run(posHoldsProvider().loadHolds(false));
    struct Row {
        const char* language;
        QStringList tiers, times;
    };
    const Row rows[] = {
        {"en", {"WHOLESALE", "RETAIL", "SPECIAL"}, {"02:35 PM", "09:05 AM", "12:00 PM"}},
        {"ur", {u"ہول سیل"_qs, u"ریٹیل"_qs, "SPECIAL"}, {u"02:35 بعد دوپہر"_qs, u"09:05 قبل دوپہر"_qs, u"12:00 بعد دوپہر"_qs}},
        {"ur_roman", {"WHOLESALE", "RETAIL", "SPECIAL"}, {"02:35 PM", "09:05 AM", "12:00 PM"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        // The language is set before the sheet is built, so this checks the texts a new sheet
        // starts with, not the retranslation of an open one.
        chooseLanguage(QString::fromLatin1(row.language));
        openSheet();
        QStringList tiers, times;
        for (const char* id : {"h1", "h2", "h3"}) {
            QWidget* card = cardOf(QString::fromLatin1(id));
            ASSERT_TRUE(card);
            tiers << card->findChild<QLabel*>("heldBillTier")->text();
            // The time is the last part of the details: "Walk-in • 0 items • 02:35 PM" gives
            // "02:35 PM". Taking it from the end leaves the translated words before it out of the
            // comparison.
            times << card->findChild<QLabel*>("heldBillDetails")->text().section(QStringLiteral(" • "), -1);
        }
        EXPECT_EQ(tiers, row.tiers);
        EXPECT_EQ(times, row.times);
        // Each pass closes its sheet and waits for the answer, so the next pass does not find the
        // old sheet under the same object name.
        QTest::mouseClick(find<QToolButton>("heldBillsClose"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([this] { return answered; }));
    }
    // The choice of language outlasts the sheet, so English is put back at the end.
    chooseLanguage(QStringLiteral("en"));
}

TEST_F(HeldBillsSheetTest, DiscardingTheLastBillShowsTheEmptyTextAndKeepsTheSheetOpen)
{
    store("h1", QStringLiteral("Table 4"), QStringLiteral("HOLD-143500"), "[]", 200);
    store("h2", QStringLiteral("Table 5"), QStringLiteral("HOLD-143501"), "[]", 300);
    run(posHoldsProvider().loadHolds(false));
    openSheet();
    QTest::mouseClick(cardOf("h1")->findChild<QToolButton*>("heldBillDiscard"), Qt::LeftButton);
    // Removal finishes some time after the click, so the count in the title is what tells the test
    // that the sheet has caught up.
    ASSERT_TRUE(waitUntil([this] { return text("heldBillsTitle") == "Held / Parked Bills (1)"; }));
    // The sheet is itself a dialog, so exactly one means that no confirmation was opened on top of
    // it.
    EXPECT_EQ(host->findChildren<QDialog*>().size(), 1) << "no question asked";
    QTest::mouseClick(cardOf("h2")->findChild<QToolButton*>("heldBillDiscard"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return text("heldBillsTitle") == "Held / Parked Bills (0)"; }));
    settle();
    EXPECT_TRUE(find("heldBillsEmpty")->isVisible());
    EXPECT_TRUE(sheet->isVisible());
    // Discarding must not complete the coroutine; only resuming or closing does in these tests.
    EXPECT_FALSE(answered);
    EXPECT_TRUE(posHoldsProvider().state().isEmpty());

    // A bill parked meanwhile shows in the open sheet.
    cart().addProduct(product("chai", 150), 1);
    // This bill goes through the notifier and not through store(), so the open sheet is expected
    // to show it without a call to loadHolds.
    ASSERT_TRUE(run(posHoldsProvider().holdBill(std::nullopt, cart().exportLinesForHold(), "retail", "Table 6", {}, {}, {},
                                                Money::fromRupees(150))));
    EXPECT_EQ(text("heldBillsTitle"), "Held / Parked Bills (1)");
    EXPECT_FALSE(find("heldBillsEmpty")->isVisible());
}

TEST_F(HeldBillsSheetTest, TheSheetReadsOnAPhoneInEnglishAndUrdu)
{
    store("h1", QStringLiteral("Table 4 with a long note from the waiter"), QStringLiteral("HOLD-143500"), "[]", 1499.6, "wholesale");
    store("h2", std::nullopt, QStringLiteral("HOLD-090507"), "[]", 300);
    run(posHoldsProvider().loadHolds(false));
    const ScreenTest::Look looks[] = {{"en_phone", false, false, 400, 800}, {"ur_phone", false, true, 400, 800}};
    // The looks are rendered one at a time because the locale has to change between them.
    for (const Look& look : looks) {
        run(localeProvider().setLocale(look.rightToLeft ? QStringLiteral("ur") : QStringLiteral("en")));
        renderLooks(
            "held_bills_sheet", [] { return new QWidget; },
            [this](QWidget& w) -> QWidget* {
                // The prefix is taken by value, so the coroutine keeps its own copy while it waits
                // for an answer that this test does not use.
                startDetached([](QWidget* parent, QString prefix) -> QCoro::Task<> {
                    auto showing = showPosHeldBillsSheet(parent, prefix);
                    co_await showing;
                }(&w, symbol() + u' '));
                HeldBillsSheet* shown = nullptr;
                waitUntil([&] { return (shown = w.findChild<HeldBillsSheet*>("heldBillsSheet")) && shown->isVisible(); });
                // ASSERT macros return nothing and so cannot be used in a lambda that returns a
                // widget; the failure is recorded by hand instead.
                if (!shown) {
                    ADD_FAILURE() << "no sheet";
                    return nullptr;
                }
                settleLayout();
                // The panel's position is relative to its parent, so it is mapped to the window
                // before the two rectangles are compared.
                const QRect panel(shown->panel()->mapTo(&w, QPoint(0, 0)), shown->panel()->size());
                EXPECT_TRUE(QRect(QPoint(0, 0), w.size()).contains(panel));
                EXPECT_EQ(shown->findChildren<QWidget*>("heldBillCard").size(), 2);
                for (QWidget* card : shown->findChildren<QWidget*>("heldBillCard")) {
                    auto* resume = card->findChild<QWidget*>("heldBillResume");
                    // Despite its name, this variable holds the total label.
                    auto* title = card->findChild<QWidget*>("heldBillTotal");
                    EXPECT_TRUE(card->rect().contains(QRect(resume->mapTo(card, QPoint(0, 0)), resume->size())));
                    // Resume at the trailing edge, past the total: right in English, left in Urdu.
                    const bool rtl = card->layoutDirection() == Qt::RightToLeft;
                    // One comparison serves both directions: "Resume is left of the total" must be
                    // true in Urdu and false in English, which is just the value of rtl.
                    EXPECT_EQ(resume->mapTo(card, QPoint(0, 0)).x() < title->mapTo(card, QPoint(0, 0)).x(), rtl);
                }
                return shown;
            },
            std::span<const Look>(&look, 1));
    }
}

} // namespace
} // namespace tv::test
