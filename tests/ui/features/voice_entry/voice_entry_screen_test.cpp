#include "core/offline/offline_repository.h"
#include "core/offline/sync_queue.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/router_view.h"
#include "features/parties/widgets/party_selector_sheet.h"
#include "features/parties/widgets/picker_list_model.h"
#include "features/voice_entry/models/voice_detection.h"
#include "features/voice_entry/screens/voice_entry_pages.h"
#include "features/voice_entry/screens/voice_entry_screen.h"
#include "features/voice_entry/state/voice_entry_session.h"
#include "features/voice_entry/widgets/mic_button.h"
#include "l10n/currency_notifier.h"
#include "support/fake_clock.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>

namespace tv {
namespace {

class VoiceEntryScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        registerVoiceEntryPages();
        m_clock = std::make_unique<test::FakeClock>();
    }
    void TearDown() override
    {
        m_clock.reset();
        ScreenTest::TearDown();
    }

    // Each case of a table starts on a device of its own.
    void freshWorld()
    {
        TearDown();
        SetUp();
    }
    QString businessId() { return test::run(BusinessService::instance().getActiveBusinessId()); }
    void addCustomers(const QStringList& names)
    {
        const QString business = businessId();
        for (int i = 0; i < names.size(); ++i)
            ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(
                "customers", QStringLiteral("c%1").arg(i), {{"business_id", business}, {"name", names[i]}, {"phone_number", "03001234567"}})));
    }
    QList<QVariantMap> stored(const QString& table)
    {
        QList<QVariantMap> out;
        for (const LocalRow& r : test::run(OfflineRepository::instance().getAll(table, businessId())))
            out << r.toMap();
        return out;
    }
    static QString text(QWidget& s, const char* name) { return s.findChild<QLabel*>(name)->text(); }
    static bool shown(QWidget& s, const char* name) { return s.findChild<QWidget*>(name)->isVisibleTo(&s); }
    static void tapMic(VoiceEntryScreen& s) { QTest::mouseClick(&s.micButton(), Qt::LeftButton, {}, s.micButton().rect().center()); }
    // The first tap hears the sample sentence, the second understands it once the clock has run.
    void listenAndProcess(VoiceEntryScreen& s)
    {
        tapMic(s);
        tapMic(s);
        m_clock->advance(std::chrono::milliseconds(SimulatedRecognition::kProcessingMs));
    }
    // The screen pushed over the dashboard, as a user opens it.
    VoiceEntryScreen* openOver(RouterView& view)
    {
        view.resize(400, 800);
        view.show();
        routerProvider().go("/dashboard");
        auto pushed = [](QString location) -> QCoro::Task<> { co_await routerProvider().push(location); };
        startDetached(pushed("/voice-entry"));
        return qobject_cast<VoiceEntryScreen*>(view.currentPage());
    }

    std::unique_ptr<test::FakeClock> m_clock;
};

TEST_F(VoiceEntryScreenTest, TheMicListensAtOnceThenUnderstandsAfterTwoSeconds)
{
    VoiceEntryScreen screen;
    screen.show();
    EXPECT_EQ(text(screen, "voiceStatus"), "Tap the mic and speak in Urdu or English");
    EXPECT_FALSE(shown(screen, "transcriptBox"));
    EXPECT_FALSE(shown(screen, "voiceResult"));

    tapMic(screen);
    EXPECT_EQ(text(screen, "voiceStatus"), "Listening...");
    EXPECT_TRUE(screen.micButton().isListening());
    EXPECT_TRUE(shown(screen, "transcriptBox"));
    EXPECT_EQ(text(screen, "voiceTranscript"), SimulatedRecognition::kSampleTranscript);

    tapMic(screen);
    EXPECT_EQ(text(screen, "voiceStatus"), "Processing AI...");
    EXPECT_FALSE(screen.micButton().isListening());
    m_clock->advance(std::chrono::milliseconds(1999));
    EXPECT_FALSE(shown(screen, "voiceResult")) << "still thinking";
    m_clock->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(text(screen, "voiceStatus"), "Tap the mic and speak in Urdu or English");
    ASSERT_TRUE(shown(screen, "voiceResult"));
    EXPECT_EQ(text(screen, "detectedCustomer"), "Sajid");
    EXPECT_EQ(text(screen, "detectedAmount"), "Rs. 2500");
    EXPECT_EQ(text(screen, "detectedType"), "Credit (ادھار)");

    // Listening again keeps the result on screen until the next processing replaces it.
    tapMic(screen);
    EXPECT_EQ(text(screen, "voiceStatus"), "Listening...");
    EXPECT_TRUE(shown(screen, "voiceResult"));
    EXPECT_TRUE(screen.findChild<KitButton*>("confirmSave")->isEnabled()) << "Confirm works while listening too";

    test::run(currencyProvider().setCurrency(CurrencyInfo::fromCode("USD")));
    EXPECT_EQ(text(screen, "detectedAmount"), CurrencyInfo::fromCode("USD").symbol() + " 2500") << "follows the chosen currency";
}

TEST_F(VoiceEntryScreenTest, ConfirmBooksACreditEntryForTheCustomerWhoseNameHoldsTheDetectedOne)
{
    struct Row {
        const char* what;
        QStringList customers; // stored in this order, read back by name
        QString chosenId;
    };
    const Row rows[] = {
        {"a name that holds it, in any case", {"Ali Raza", "sajid karyana store", "Zubair"}, "c1"},
        {"the only customer, named as heard", {"Sajid"}, "c0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        freshWorld();
        addCustomers(row.customers);
        RouterView view(routerProvider());
        VoiceEntryScreen* screen = openOver(view);
        ASSERT_TRUE(screen);
        listenAndProcess(*screen);
        auto* confirm = screen->findChild<KitButton*>("confirmSave");
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTest::mouseClick(confirm, Qt::LeftButton); // a second tap before the page has closed
        ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; })) << "the screen closes";
        EXPECT_EQ(SnackBar::lastText(), "Transaction Saved Successfully!");
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);

        const QList<QVariantMap> entries = stored("transactions");
        ASSERT_EQ(entries.size(), 1) << "booked once";
        const QVariantMap& e = entries.first();
        EXPECT_EQ(e.value("customer_id").toString(), row.chosenId);
        EXPECT_EQ(e.value("amount").toDouble(), 2500.0);
        EXPECT_EQ(e.value("type").toString(), "credit");
        EXPECT_EQ(e.value("sub_type").toString(), "credit_entry");
        EXPECT_EQ(e.value("notes").toString(), "Voice Entry: \"" + SimulatedRecognition::kSampleTranscript + "\"");
        EXPECT_TRUE(e.value("supplier_id").isNull());
        EXPECT_EQ(e.value("transaction_date").toString().left(10), "2026-01-15") << "dated now";
        EXPECT_EQ(e.value("_sync_status").toString(), "pending_create");
        EXPECT_TRUE(SyncQueue::instance().waitingOf("transactions", e.value("id").toString())) << "queued for the backend";

        const QList<QVariantMap> cash = stored("cash_entries");
        ASSERT_EQ(cash.size(), 1) << "settled in cash: mirrored into the cash book";
        EXPECT_EQ(cash.first().value("id"), e.value("id"));
        EXPECT_EQ(cash.first().value("direction").toString(), "cash_out");
        EXPECT_EQ(cash.first().value("category").toString(), "Sales");
        EXPECT_EQ(cash.first().value("party_id").toString(), row.chosenId);
        test::settle();
    }
}

TEST_F(VoiceEntryScreenTest, NothingIsBookedWithoutACustomerOrTheAddRight)
{
    struct Row {
        const char* what;
        bool withCustomer;
        bool canAdd;
        const char* message;
    };
    const Row rows[] = {
        {"no customers yet", false, true, "Please add at least one customer first!"},
        {"a device without the add right", true, false, "Failed to save transaction"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        freshWorld();
        if (row.withCustomer)
            addCustomers({"Sajid"});
        RouterView view(routerProvider());
        VoiceEntryScreen* screen = openOver(view);
        ASSERT_TRUE(screen);
        test::settle();
        if (!row.canAdd) {
            DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
            test::fakeSecureStorage().values.insert("is_sub_device", "true");
            ASSERT_FALSE(DeviceSessionService::instance().canAdd());
        }
        listenAndProcess(*screen);
        QTest::mouseClick(screen->findChild<KitButton*>("confirmSave"), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return !screen->isSaving() && !SnackBar::lastText().isEmpty(); }));
        EXPECT_EQ(SnackBar::lastText(), QString::fromUtf8(row.message));
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        EXPECT_EQ(routerProvider().location(), "/voice-entry") << "the screen stays with its result";
        EXPECT_TRUE(shown(*screen, "voiceResult"));
        EXPECT_TRUE(stored("transactions").isEmpty());
        EXPECT_TRUE(stored("cash_entries").isEmpty());
        test::settle();
    }
}

TEST_F(VoiceEntryScreenTest, AHeardNameThatMatchesNoCustomerBooksNothingUntilOneIsPicked)
{
    addCustomers({"Khalid", "Ali"});
    RouterView view(routerProvider());
    VoiceEntryScreen* screen = openOver(view);
    ASSERT_TRUE(screen);
    listenAndProcess(*screen);
    EXPECT_FALSE(shown(*screen, "pickCustomer"));
    EXPECT_FALSE(shown(*screen, "voiceCustomerNote"));
    auto* confirm = screen->findChild<KitButton*>("confirmSave");
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !screen->isSaving() && shown(*screen, "pickCustomer"); }));
    EXPECT_TRUE(stored("transactions").isEmpty()) << "never booked to the list's first customer";
    EXPECT_EQ(routerProvider().location(), "/voice-entry");
    EXPECT_TRUE(shown(*screen, "voiceCustomerNote"));
    EXPECT_EQ(text(*screen, "voiceCustomerNote"), "No customer named \"Sajid\" was found. Pick the customer or add a new one; nothing was saved.");
    EXPECT_NE(SnackBar::lastText(), "Transaction Saved Successfully!");

    QTest::mouseClick(screen->findChild<KitButton*>("pickCustomer"), Qt::LeftButton);
    PartySelectorSheet* picker = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (picker = view.window()->findChild<PartySelectorSheet*>()) && picker->model()->partyCount() == 2; }));
    int ali = -1;
    for (int row = 1; row <= picker->model()->partyCount(); ++row)
        if (picker->model()->party(row).name == "Ali")
            ali = row;
    ASSERT_GT(ali, 0);
    picker->activateRow(ali);
    ASSERT_TRUE(test::waitUntil([&] { return text(*screen, "detectedCustomer") == "Ali"; }));
    EXPECT_FALSE(shown(*screen, "voiceCustomerNote"));
    EXPECT_FALSE(shown(*screen, "pickCustomer"));

    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; }));
    const QList<QVariantMap> entries = stored("transactions");
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().value("customer_id").toString(), "c1") << "booked to the customer the user picked";
    test::settle();
}

TEST_F(VoiceEntryScreenTest, ClosingTheScreenWhileProcessingLeavesNoResultAndNoMessage)
{
    auto screen = std::make_unique<VoiceEntryScreen>();
    screen->show();
    tapMic(*screen);
    tapMic(*screen);
    ASSERT_TRUE(screen->session().isProcessing());
    screen.reset();
    m_clock->advance(std::chrono::seconds(3));
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
}

TEST_F(VoiceEntryScreenTest, Pictures)
{
    struct Stage {
        const char* name;
        int taps;
        bool processed;
    };
    for (const Stage stage : {Stage{"voice_entry_idle", 0, false}, Stage{"voice_entry_listening", 1, false},
                              Stage{"voice_entry_processing", 2, false}, Stage{"voice_entry_result", 2, true}}) {
        renderLooks(QString::fromUtf8(stage.name), [] { return new VoiceEntryScreen; }, [&](QWidget& w) -> QWidget* {
            auto& screen = static_cast<VoiceEntryScreen&>(w);
            screen.micButton().freezeClock(0.7);
            for (int i = 0; i < stage.taps; ++i)
                tapMic(screen);
            if (stage.processed)
                m_clock->advance(std::chrono::seconds(2));
            return nullptr;
        }, kWindowLooks);
    }
}

} // namespace
} // namespace tv
