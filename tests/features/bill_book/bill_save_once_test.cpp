// The preview's one save: requests at once share it, a failure leaves the bill unsaved with its
// reason and lets the next request try again, a stored bill is never stored again, and a basket
// bill empties the basket and its held bill only once it is stored.
#include "features/bill_book/state/bill_save_once.h"

#include "features/pos/state/cart_notifier.h"
#include "features/pos/state/pos_holds_notifier.h"

#include "core/utils/async.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QCoro/QCoroTimer>
#include <QtCore/QJsonObject>

#include <chrono>

namespace tv {
namespace {

using namespace std::chrono_literals;

// A store that takes its time, so that requests meet while it runs.
struct SlowStore {
    // Counts the saves that were started, and doubles as the index into answers, so the first save
    // gets answers[0].
    int calls = 0;
    // One answer per save in order. A save beyond the end of the list succeeds, so an empty list
    // means a store that stores everything.
    QList<bool> answers{};
    QList<NewSale> sales{};
    BillSaveOnce::Store store()
    {
        // The lambda only forwards. The coroutine is a static function that takes its arguments by
        // value, because a coroutine lambda would reach its captures through the closure, which
        // may be gone when it resumes.
        return [this](NewSale sale) -> QCoro::Task<bool> { return answer(this, std::move(sale)); };
    }
    static QCoro::Task<bool> answer(SlowStore* self, NewSale sale)
    {
        // The index is taken before the wait, so a save started meanwhile cannot shift this one's
        // answer.
        const int call = self->calls++;
        self->sales.append(std::move(sale));
        // The wait hands control back to the event loop. Without it the first request would be
        // finished before the second one started, and there would be nothing to share.
        QCoro::Task<> waiting = QCoro::sleepFor(30ms);
        co_await waiting;
        // With answers {false}, call 0 gives false and call 1 is past the end and gives true.
        co_return call < self->answers.size() ? self->answers.at(call) : true;
    }
};

// Writes the answer of one request into out, which stays empty until then, so "not answered yet"
// differs from false. Both references are used after the suspension, so saver and slot must
// outlive the wait; requests() waits for that.
QCoro::Task<> saveOnceInto(BillSaveOnce& once, std::optional<bool>& out)
{
    QCoro::Task<bool> saving = once.saveOnce();
    out = co_await saving;
}

class BillSaveOnceTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        input.billNo = QStringLiteral("INV-7");
        input.items = {TransactionItem{QStringLiteral("p-1"), QStringLiteral("Chai"), 2, test::rs(50)}};
        state = BillPreviewState::opening(input);
    }
    // Wires a saver to the fixture: the slow store, the reason and the two signal counters. The
    // given sale is the pattern the builder copies; it is captured by value because the builder
    // runs at the save and not here. The draft id and the bill number are filled in at that moment
    // from state and input.
    std::unique_ptr<BillSaveOnce> saver(NewSale sale = {})
    {
        auto once = std::make_unique<BillSaveOnce>(input, state, [this, sale] {
            ++built;
            NewSale s = sale;
            s.draftId = state.draftInvoiceId;
            s.billNumber = input.billNo;
            return s;
        });
        // The reason is read through the fixture when it is asked for, so a test may change it.
        // With no third callback the store tells no number, and storedBillNo() falls back to the
        // bill's own.
        once->setStore(slow.store(), [this] { return reason; });
        QObject::connect(once.get(), &BillSaveOnce::savingChanged, [this](bool saving) { savingSeen.append(saving); });
        QObject::connect(once.get(), &BillSaveOnce::saved, [this] { ++savedSignals; });
        return once;
    }
    // Each request started now, all of them awaited.
    QList<std::optional<bool>> requests(BillSaveOnce& once, int howMany)
    {
        // Sized before the first request starts, since each request keeps a reference to its
        // element and a growing list could move them.
        QList<std::optional<bool>> out(howMany);
        // A QCoro task runs at once up to its first suspension, so the first request is already
        // inside the store's wait when the next one starts.
        for (std::optional<bool>& answer : out)
            startDetached(saveOnceInto(once, answer));
        EXPECT_TRUE(test::waitUntil([&out] { return std::all_of(out.begin(), out.end(), [](const auto& a) { return a.has_value(); }); }));
        return out;
    }

    BillPreviewInput input;
    BillPreviewState state;
    SlowStore slow;
    QString reason = QStringLiteral("You may not add bills on this device.");
    // How often the builder ran and how often saved was emitted; sharing a save must keep both at
    // one.
    int built = 0, savedSignals = 0;
    QList<bool> savingSeen;
};

TEST_F(BillSaveOnceTest, RequestsAtOnceShareOneSave)
{
    NewSale sale;
    sale.cashierName = QStringLiteral("Asad");
    sale.cashierSlot = QStringLiteral("Morning");
    auto once = saver(sale);
    // Three requests inside one 30 ms wait, each of which must still get its own answer.
    const QList<std::optional<bool>> answers = requests(*once, 3);
    for (const std::optional<bool>& a : answers)
        EXPECT_EQ(a, true);
    EXPECT_EQ(slow.calls, 1) << "print, quick print and DONE at once store one bill";
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(state.isSaved);
    EXPECT_EQ(state.savedInvoiceId, state.draftInvoiceId);
    EXPECT_EQ(state.savedCashierName, "Asad") << "the cashier is fixed as it was stored";
    EXPECT_EQ(state.savedCashierSlot, "Morning");
    // One true and one false in that order: the requests that joined a running save do not
    // announce it again.
    EXPECT_EQ(savingSeen, (QList<bool>{true, false}));
    EXPECT_FALSE(once->isSaving());
    EXPECT_EQ(savedSignals, 1);
    EXPECT_EQ(once->storedBillNo(), "INV-7") << "a store that tells no number: the bill's own";

    // A request after the save has ended, not during it: it is answered from the state, without a
    // second saved signal.
    EXPECT_TRUE(test::run(once->saveOnce()));
    EXPECT_EQ(slow.calls, 1) << "a saved bill is never stored again";
    EXPECT_EQ(savedSignals, 1);
}

TEST_F(BillSaveOnceTest, AFailedSaveRecordsNothingAndTheNextRequestTriesAgain)
{
    // The first answer serves both requests of the shared save, and the second is for the retry.
    slow.answers = {false, true};
    auto once = saver();
    const QList<std::optional<bool>> answers = requests(*once, 2);
    EXPECT_EQ(answers, (QList<std::optional<bool>>{false, false})) << "a request that waited hears the failure too";
    EXPECT_EQ(slow.calls, 1);
    EXPECT_FALSE(state.isSaved);
    EXPECT_FALSE(state.savedInvoiceId);
    EXPECT_FALSE(once->storedBillNo());
    EXPECT_EQ(once->lastError(), reason);
    EXPECT_EQ(savedSignals, 0);
    EXPECT_FALSE(once->isSaving());

    // The retry reaches the store as call 1 and succeeds, which must also clear the error left by
    // call 0.
    EXPECT_TRUE(test::run(once->saveOnce()));
    EXPECT_EQ(slow.calls, 2);
    EXPECT_TRUE(state.isSaved);
    EXPECT_TRUE(once->lastError().isEmpty());
    EXPECT_EQ(savedSignals, 1);
}

TEST_F(BillSaveOnceTest, AStoreThatSaysNoReasonStillGivesOne)
{
    slow.answers = {false};
    // The reason callback now returns an empty text, so the saver has to supply words of its own.
    reason.clear();
    auto once = saver();
    EXPECT_FALSE(test::run(once->saveOnce()));
    EXPECT_FALSE(once->lastError().isEmpty()) << "a failure is never silent";
}

TEST_F(BillSaveOnceTest, ABuilderThatFailsStoresNothing)
{
    // The sale is built before the store is called, so a throw there must end as a false answer
    // with an error text, and must not leave the saver marked as saving.
    BillSaveOnce once(input, state, []() -> NewSale { throw std::runtime_error("no cashier"); });
    once.setStore(slow.store());
    EXPECT_FALSE(test::run(once.saveOnce()));
    EXPECT_EQ(slow.calls, 0);
    EXPECT_FALSE(state.isSaved);
    EXPECT_FALSE(once.isSaving());
    EXPECT_FALSE(once.lastError().isEmpty());
}

TEST_F(BillSaveOnceTest, AStoredBillIsNeverStored)
{
    input.isExistingInvoice = true;
    input.invoiceId = QStringLiteral("i-3");
    // SetUp opened the state for a new bill, so it is opened again after the input has become a
    // stored one.
    state = BillPreviewState::opening(input);
    auto once = saver();
    EXPECT_TRUE(test::run(once->saveOnce()));
    EXPECT_EQ(slow.calls, 0);
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(savingSeen.isEmpty());
    EXPECT_EQ(once->storedBillNo(), "INV-7");
}

TEST_F(BillSaveOnceTest, TheBillShowsTheNumberItWasStoredUnder)
{
    auto once = saver();
    QString askedFor;
    // Replaces the store set by saver(), this time with the callback that looks up the number for
    // a stored id.
    once->setStore(slow.store(), {}, [&askedFor](const QString& id) {
        askedFor = id;
        return std::optional<QString>(QStringLiteral("INV-K7-0043"));
    });
    ASSERT_TRUE(test::run(once->saveOnce()));
    // The sale is stored under the draft's id, so that id is the key to the number.
    EXPECT_EQ(askedFor, state.draftInvoiceId);
    EXPECT_EQ(once->storedBillNo(), "INV-K7-0043");
}

TEST_F(BillSaveOnceTest, ABasketBillEmptiesTheBasketAndItsHeldBillOnceStored)
{
    const QList<QJsonObject> lines{QJsonObject{{"lineKey", "p-1"}, {"productId", "p-1"}, {"name", "Chai"}, {"quantity", 2}}};
    const std::optional<PosHeldBillModel> held =
        test::run(posHoldsProvider().holdBill(std::nullopt, lines, CartState::kRetail, QStringLiteral("Table 4"), {}, {}, {}, test::rs(100)));
    ASSERT_TRUE(held);
    // Loading the held bill fills the basket and records heldBillId, the link by which the sale
    // later finds the held bill to remove.
    cartProvider().loadFromHold(*held);
    ASSERT_EQ(cartProvider().state().heldBillId, held->id);
    ASSERT_FALSE(cartProvider().state().lines.isEmpty());

    // A failed save keeps both.
    input.isFromPos = true;
    // Call 0 fails and call 1 succeeds, so one saver shows both outcomes on the same basket.
    slow.answers = {false, true};
    auto once = saver();
    EXPECT_FALSE(test::run(once->saveOnce()));
    EXPECT_FALSE(cartProvider().state().lines.isEmpty());
    EXPECT_EQ(posHoldsProvider().state().size(), 1);

    EXPECT_TRUE(test::run(once->saveOnce()));
    EXPECT_TRUE(cartProvider().state().lines.isEmpty());
    EXPECT_FALSE(cartProvider().state().heldBillId);
    EXPECT_TRUE(posHoldsProvider().state().isEmpty()) << "the held bill the basket came from is sold";
}

TEST_F(BillSaveOnceTest, ABillFromTheFormLeavesTheBasketAlone)
{
    const QList<QJsonObject> lines{QJsonObject{{"lineKey", "p-1"}, {"productId", "p-1"}, {"name", "Chai"}, {"quantity", 2}}};
    const std::optional<PosHeldBillModel> held =
        test::run(posHoldsProvider().holdBill(std::nullopt, lines, CartState::kRetail, QString(), {}, {}, {}, test::rs(100)));
    ASSERT_TRUE(held);
    cartProvider().loadFromHold(*held);
    // The basket and held bill are set up as in the test before, but input.isFromPos is not set,
    // and that flag alone decides whether a stored bill clears them.
    auto once = saver();
    EXPECT_TRUE(test::run(once->saveOnce()));
    EXPECT_FALSE(cartProvider().state().lines.isEmpty());
    EXPECT_EQ(posHoldsProvider().state().size(), 1);
}

} // namespace
} // namespace tv
