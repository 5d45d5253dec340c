// Two counters of one shop as a shop runs them: the shop server on the owner's PC, started as
// scripts/run starts it, and two separate programs in their own data folders, each driven through
// its own window. The owner signs up and pairs the second counter with a PIN; each counter records
// an entry and sees the other's; the owner makes the counter view-only, then removes it, and keeps
// syncing; after a restart both still agree.
#include "core/config/shop_network.h"
#include "local/local_shop_server.h"
#include "support/console_text.h"
#include "support/driven_counter.h"
#include "support/relay_on_thread.h"
#include "support/test_paths.h"

#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace tv {
namespace {

using namespace std::chrono_literals;
using test::DrivenCounter;

class TwoCountersInUseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shop = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/talvoro-two-XXXXXX"));
        // As root PostgreSQL runs as "postgres", who must pass through to its folder.
        QFile::setPermissions(shop->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        console = std::tmpfile();
        ASSERT_TRUE(console);
        server = std::make_unique<tvb::LocalShopServer>(shop->path() + "/owner", test::binDir(), console);
        QDir().mkpath(shop->path() + "/owner");
        QFile::setPermissions(shop->path() + "/owner", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                           | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        QString why;
        ASSERT_TRUE(server->start(&why)) << why.toStdString();
    }
    void TearDown() override
    {
        for (auto* c : {owner.get(), counter2.get()})
            if (c && HasFailure())
                std::fprintf(stderr, "--- counter at %s shows:\n%s\n--- its log:\n%s\n", qPrintable(c->location()),
                             qPrintable(c->texts().join(" | ")), qPrintable(c->notices().mid(std::max<qsizetype>(0, c->notices().size() - 60)).join("\n")));
        owner.reset();
        counter2.reset();
        if (server)
            server->stop();
        if (console)
            std::fclose(console);
    }

    std::unique_ptr<DrivenCounter> startCounter(const QString& folder)
    {
        auto c = std::make_unique<DrivenCounter>(DrivenCounter::Options{shop->path() + "/" + folder, server->url(), server->publishableKey()});
        QString why;
        EXPECT_TRUE(c->start(&why)) << why.toStdString();
        return c;
    }
    QString consoleText() { return test::consoleTextOf(console); }
    // The newest code the console printed for the masked address, after the ones seen before.
    QString nextCode(int seenBefore)
    {
        static const QRegularExpression line(QStringLiteral("Sign-in code for [^:]+: (\\d{6})"));
        QString code;
        DrivenCounter::waitFor([&] {
            auto it = line.globalMatch(consoleText());
            int n = 0;
            while (it.hasNext()) {
                const auto m = it.next();
                if (++n > seenBefore)
                    code = m.captured(1);
            }
            return !code.isEmpty();
        });
        return code;
    }
    int codesSoFar() { return int(consoleText().count(QStringLiteral("Sign-in code for"))); }

    // From the first start's introduction to the dashboard with the shop's first business.
    void signUpOwner()
    {
        ASSERT_TRUE(owner->appears("skipButton") || owner->reach("/login")) << owner->location().toStdString();
        if (owner->exists("skipButton")) {
            ASSERT_EQ(owner->click("skipButton"), "");
        }
        ASSERT_TRUE(owner->reach("/login"));
        ASSERT_EQ(owner->clickWhenReady("registerNowLink"), "");
        ASSERT_TRUE(owner->reach("/signup"));
        ASSERT_EQ(owner->type("fullNameField", "Sana Tariq"), "");
        ASSERT_EQ(owner->type("emailField", email), "");
        ASSERT_EQ(owner->type("mobileField", mobile), "");
        ASSERT_EQ(owner->type("cnicField", "3520212345679"), "");
        ASSERT_EQ(owner->type("addressField", "Shop 12, Anarkali Bazaar, Lahore"), "");
        const int before = codesSoFar();
        ASSERT_EQ(owner->clickWhenReady("registerProfileButton"), "");
        ASSERT_TRUE(owner->reach("/verify-email-otp"));
        const QString code = nextCode(before);
        ASSERT_FALSE(code.isEmpty()) << consoleText().toStdString();
        ASSERT_EQ(owner->type("pinCodeField", code), "");
        ASSERT_TRUE(owner->reach("/pin-setup"));
        ASSERT_EQ(owner->type("pinCodeField", "2580"), "");
        ASSERT_EQ(owner->clickWhenReady("pinContinue"), "");
        ASSERT_TRUE(DrivenCounter::waitFor([&] { return owner->text("pinStageTitle") == "Confirm Security PIN"; }));
        ASSERT_EQ(owner->type("pinCodeField", "2580"), "");
        ASSERT_EQ(owner->clickWhenReady("pinContinue"), "");
        ASSERT_TRUE(owner->reach("/add-business"));
        ASSERT_EQ(owner->type("businessName", "Sana Fabrics"), "");
        for (int step = 0; step < 3; ++step)
            ASSERT_EQ(owner->clickWhenReady("wizardNext"), "");
        ASSERT_TRUE(owner->reach("/dashboard"));
    }

    void openMultiDevice()
    {
        ASSERT_EQ(owner->clickWhenReady("accountMenuButton"), "");
        ASSERT_TRUE(DrivenCounter::waitFor([&] { return owner->clickText("Multi-Device Sync").empty(); }));
        ASSERT_TRUE(owner->appears("multiDeviceSheet"));
    }
    // The owner makes a pairing PIN for a counter in the Multi-Device sheet, which stays open.
    QString pairingPin(const QString& label)
    {
        openMultiDevice();
        EXPECT_EQ(owner->clickWhenReady("pairNewDeviceButton"), "");
        EXPECT_TRUE(owner->appears("pairNewDeviceSheet"));
        owner->call({{"op", "type"}, {"name", "deviceLabelField"}, {"text", label}, {"clear", true}});
        EXPECT_EQ(owner->clickWhenReady("generatePinButton"), "");
        QString pin;
        DrivenCounter::waitFor([&] {
            pin = owner->texts("pairingPinBoxes").join("");
            return QRegularExpression("^\\d{4}$").match(pin).hasMatch();
        });
        return pin;
    }
    // Where a counter with no server of its own is told to pair: what the owner's PIN screen shows.
    struct TypedServer {
        QString url, key, certificate;
    };
    // The counter pairs from its login page with the owner's number and the PIN (and the server's
    // address, key and certificate where they are given).
    void pairCounter(DrivenCounter& counter, const QString& pin, const TypedServer& at = {})
    {
        ASSERT_TRUE(counter.appears("skipButton") || counter.reach("/login"));
        if (counter.exists("skipButton")) {
            ASSERT_EQ(counter.click("skipButton"), "");
        }
        ASSERT_TRUE(counter.reach("/login"));
        ASSERT_EQ(counter.clickWhenReady("pairDeviceButton"), "");
        ASSERT_TRUE(counter.appears("pairDeviceSheet"));
        ASSERT_EQ(counter.type("ownerMobileField", "0" + mobile), "");
        ASSERT_EQ(counter.type("pairingPinField", pin), "");
        const std::pair<const char*, QString> typed[] = {
            {"shopServerField", at.url}, {"shopServerKeyField", at.key}, {"shopServerCertificateField", at.certificate}};
        for (const auto& [field, text] : typed)
            if (!text.isEmpty())
                ASSERT_EQ(counter.type(field, text), "") << field;
        ASSERT_EQ(counter.clickWhenReady("pairNowButton"), "");
        ASSERT_TRUE(DrivenCounter::waitFor([&] { return !counter.exists("pairDeviceSheet") && counter.location() != "/login"; }))
            << counter.texts("pairDeviceSheet").join(" | ").toStdString();
    }

    static bool balanceReads(DrivenCounter& counter, const QString& amount)
    {
        return DrivenCounter::waitFor([&] { return counter.text("deskBalanceAmount").endsWith(" " + amount); });
    }
    static bool enabled(DrivenCounter& counter, const QString& name)
    {
        return counter.value({{"op", "enabled"}, {"name", name}}).toObject().value("enabled").toBool();
    }
    static void openCustomers(DrivenCounter& counter)
    {
        ASSERT_EQ(counter.clickText("Customers"), "");
        ASSERT_TRUE(counter.reach("/customers"));
    }
    // From the customers list: a new customer, back at the list.
    static void addCustomer(DrivenCounter& counter, const QString& name, const QString& phone)
    {
        ASSERT_EQ(counter.clickText("+ ADD CUSTOMER"), "");
        ASSERT_TRUE(counter.appears("formName"));
        ASSERT_EQ(counter.type("formName", name), "");
        ASSERT_EQ(counter.type("formPhone", phone), "");
        ASSERT_EQ(counter.clickWhenReady("formSave"), "");
        ASSERT_TRUE(counter.reach("/customers"));
    }
    // From the customers list: the customer's ledger, an entry of that side, and back.
    static void recordEntry(DrivenCounter& counter, const QString& customer, const char* side, const QString& amount)
    {
        std::string why;
        ASSERT_TRUE(DrivenCounter::waitFor([&] { return (why = counter.activate("deskPartyList", customer)).empty(); })) << why;
        ASSERT_EQ(counter.clickWhenReady(side), "");
        ASSERT_TRUE(counter.reach("/add-transaction"));
        ASSERT_TRUE(counter.appears("amountField"));
        ASSERT_EQ(counter.type("amountField", amount), "");
        ASSERT_EQ(counter.key("amountField", "Return"), "");
        ASSERT_TRUE(DrivenCounter::waitFor([&] { return counter.location() != "/add-transaction"; })) << counter.snack().toStdString();
    }

    std::unique_ptr<QTemporaryDir> shop;
    std::FILE* console = nullptr;
    std::unique_ptr<tvb::LocalShopServer> server;
    std::unique_ptr<DrivenCounter> owner, counter2;
    const QString email = QStringLiteral("sana.") + QString::number(QRandomGenerator::global()->bounded(100000, 999999)) + "@shop.pk";
    const QString mobile = QStringLiteral("3") + QString::number(100000000 + QRandomGenerator::global()->bounded(899999999));
};

TEST_F(TwoCountersInUseTest, TwoCountersOfOneShopShareTheirEntriesThroughTheShopServer)
{
    owner = startCounter("owner-pc");
    ASSERT_NO_FATAL_FAILURE(signUpOwner());
    const QString pin = pairingPin("Counter 2");
    ASSERT_FALSE(pin.isEmpty()) << owner->texts("pairNewDeviceSheet").join(" | ").toStdString();
    ASSERT_EQ(owner->clickText("Done"), "");
    ASSERT_EQ(owner->clickWhenReady("closeButton"), "");

    counter2 = startCounter("counter-2");
    ASSERT_NO_FATAL_FAILURE(pairCounter(*counter2, pin));
    // Each PC names itself as what it is, and counter 2 greets its own user, not the owner.
    EXPECT_TRUE(counter2->waitFor([&] { return counter2->text("headerTitle").startsWith("Welcome Back, Counter 2"); }))
        << counter2->text("headerTitle").toStdString();
    ASSERT_NO_FATAL_FAILURE(openCustomers(*counter2));

    // The owner adds a customer and gives him goods on credit.
    ASSERT_NO_FATAL_FAILURE(openCustomers(*owner));
    ASSERT_NO_FATAL_FAILURE(addCustomer(*owner, "Ali Raza", "03001234567"));
    ASSERT_NO_FATAL_FAILURE(recordEntry(*owner, "Ali Raza", "deskYouGave", "500"));
    ASSERT_TRUE(balanceReads(*owner, "500")) << owner->text("deskBalanceAmount").toStdString();

    // Counter 2 sees him with what he owes, within seconds, and takes a payment from him.
    EXPECT_TRUE(counter2->shows("Ali Raza")) << "the owner's customer never reached counter 2";
    ASSERT_NO_FATAL_FAILURE(recordEntry(*counter2, "Ali Raza", "deskYouGot", "200"));
    counter2->shot("flow_two_counters_counter_2");
    EXPECT_TRUE(balanceReads(*counter2, "300")) << counter2->text("deskBalanceAmount").toStdString();
    EXPECT_TRUE(balanceReads(*owner, "300")) << "counter 2's payment never reached the owner: " << owner->text("deskBalanceAmount").toStdString();
    // What counter 2 may not write it never tries: the owner's profile, the shop's category lists.
    const QString counter2Said = counter2->notices().join("\n");
    EXPECT_FALSE(counter2Said.contains("Sync failed for profiles")) << counter2Said.toStdString();
    EXPECT_FALSE(counter2Said.contains("Error uploading categories")) << counter2Said.toStdString();

    // The owner makes counter 2 view-only: it says so before anybody fills a form.
    ASSERT_NO_FATAL_FAILURE(openMultiDevice());
    EXPECT_TRUE(owner->text("thisDeviceTitle").startsWith("Linux PC")) << owner->text("thisDeviceTitle").toStdString();
    ASSERT_EQ(owner->clickWhenReady("deviceItemTile"), "");
    ASSERT_TRUE(owner->appears("deviceDetailSheet"));
    ASSERT_EQ(owner->clickText("View only"), "");
    EXPECT_TRUE(owner->shows("Updated role to View only"));
    // Choosing the level closes the sheet.
    ASSERT_TRUE(DrivenCounter::waitFor([&] { return !owner->exists("deviceDetailSheet"); }));
    EXPECT_TRUE(DrivenCounter::waitFor([&] { return !enabled(*counter2, "deskYouGot"); })) << "counter 2 still offers to add";
    EXPECT_EQ(counter2->value({{"op", "enabled"}, {"name", "deskYouGot"}}).toObject().value("tooltip").toString(),
              "This counter can only view: the owner has not allowed it to add entries.");
    EXPECT_FALSE(enabled(*counter2, "deskAddParty"));
    counter2->shot("flow_two_counters_view_only");

    // Then removes it: counter 2 is told and signed out; the owner's own PC keeps syncing.
    ASSERT_TRUE(owner->appears("removeDeviceButton"));
    ASSERT_EQ(owner->clickWhenReady("removeDeviceButton"), "");
    ASSERT_EQ(owner->clickWhenReady("disconnectButton"), "");
    EXPECT_TRUE(counter2->reach("/login")) << counter2->location().toStdString();
    EXPECT_TRUE(counter2->shows("Your device has been logged out by the owner."));
    EXPECT_TRUE(owner->shows("has been disconnected successfully"));
    ASSERT_EQ(owner->clickWhenReady("closeButton"), "");
    ASSERT_NO_FATAL_FAILURE(recordEntry(*owner, "Ali Raza", "deskYouGave", "100"));
    EXPECT_TRUE(balanceReads(*owner, "400")) << owner->text("deskBalanceAmount").toStdString();
    DrivenCounter::waitFor([] { return false; }, 2s);
    EXPECT_FALSE(owner->exists("sessionEndedBar")) << "removing a counter signed the owner out";
    EXPECT_EQ(owner->text("syncStatusLine"), "") << "the Multi-Device sheet is closed";

    // Both restart: the owner opens with the PIN and finds the book as it was; counter 2, paired
    // again, has all of it.
    ASSERT_TRUE(owner->quit());
    owner = startCounter("owner-pc");
    ASSERT_TRUE(owner->reach("/pin-unlock")) << owner->location().toStdString();
    for (const char* digit : {"2", "5", "8", "0"})
        ASSERT_EQ(owner->clickText(digit), "");
    ASSERT_TRUE(owner->reach("/dashboard")) << owner->location().toStdString();
    EXPECT_FALSE(owner->exists("sessionEndedBar"));
    ASSERT_NO_FATAL_FAILURE(openCustomers(*owner));
    ASSERT_TRUE(DrivenCounter::waitFor([&] { return owner->activate("deskPartyList", "Ali Raza").empty(); }));
    EXPECT_TRUE(balanceReads(*owner, "400")) << owner->text("deskBalanceAmount").toStdString();

    ASSERT_TRUE(counter2->quit());
    counter2 = startCounter("counter-2");
    ASSERT_TRUE(counter2->reach("/login")) << "a removed counter stays signed out: " << counter2->location().toStdString();
    const QString again = pairingPin("Counter 2");
    ASSERT_FALSE(again.isEmpty());
    ASSERT_EQ(owner->clickText("Done"), "");
    ASSERT_EQ(owner->clickWhenReady("closeButton"), "");
    ASSERT_NO_FATAL_FAILURE(pairCounter(*counter2, again));
    ASSERT_NO_FATAL_FAILURE(openCustomers(*counter2));
    ASSERT_TRUE(DrivenCounter::waitFor([&] { return counter2->activate("deskPartyList", "Ali Raza").empty(); }));
    EXPECT_TRUE(balanceReads(*counter2, "400")) << counter2->text("deskBalanceAmount").toStdString();
}

// A second counter with no server of its own set up learns the shop server from the owner's PIN
// screen, keeps it, and stays with it across a restart of the shop server: same address, and its
// entries go on reaching the owner without being pointed anywhere again.
TEST_F(TwoCountersInUseTest, ASecondCounterPairedByTheShownAddressStaysConnectedAcrossAShopServerRestart)
{
    owner = startCounter("owner-pc");
    ASSERT_NO_FATAL_FAILURE(signUpOwner());
    const QString pin = pairingPin("Counter 2");
    ASSERT_FALSE(pin.isEmpty()) << owner->texts("pairNewDeviceSheet").join(" | ").toStdString();
    const QString url = server->url();
    EXPECT_EQ(owner->text("shopServerStep"), "Counters connect to " + url + " with the key " + server->publishableKey());
    ASSERT_EQ(owner->clickText("Done"), "");
    ASSERT_EQ(owner->clickWhenReady("closeButton"), "");

    // Counter 2 starts with no server of its own.
    counter2 = std::make_unique<DrivenCounter>(DrivenCounter::Options{shop->path() + "/counter-2", QString(), QString()});
    QString why;
    ASSERT_TRUE(counter2->start(&why)) << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(pairCounter(*counter2, pin, {url, server->publishableKey(), QString()}));
    const QSettings kept(shop->path() + "/counter-2/settings.ini", QSettings::IniFormat);
    EXPECT_EQ(kept.value("backend/url").toString(), url) << "its next start finds the shop server";
    EXPECT_EQ(kept.value("backend/key").toString(), server->publishableKey());

    ASSERT_NO_FATAL_FAILURE(openCustomers(*owner));
    ASSERT_NO_FATAL_FAILURE(addCustomer(*owner, "Ali Raza", "03001234567"));
    ASSERT_NO_FATAL_FAILURE(recordEntry(*owner, "Ali Raza", "deskYouGave", "500"));
    ASSERT_NO_FATAL_FAILURE(openCustomers(*counter2));
    EXPECT_TRUE(counter2->shows("Ali Raza")) << "the owner's customer never reached counter 2";

    // The owner's PC starts its shop server again: it answers where it did.
    server->stop();
    ASSERT_TRUE(server->start(&why)) << why.toStdString();
    EXPECT_EQ(server->url(), url);

    ASSERT_NO_FATAL_FAILURE(recordEntry(*counter2, "Ali Raza", "deskYouGot", "200"));
    EXPECT_TRUE(balanceReads(*owner, "300")) << "counter 2's payment never reached the owner: " << owner->text("deskBalanceAmount").toStdString();
    ASSERT_NO_FATAL_FAILURE(recordEntry(*owner, "Ali Raza", "deskYouGave", "100"));
    EXPECT_TRUE(balanceReads(*counter2, "400")) << "the owner's entry never reached counter 2: " << counter2->text("deskBalanceAmount").toStdString();
}

// The shop's goods and a sale as the cashier makes them, through the windows.
namespace goods {

constexpr auto kLuxCode = "8964000111222";

// The owner adds an item with its opening stock in the item editor.
void addItem(DrivenCounter& counter, const QString& name, const QString& code, const QString& price, const QString& stock)
{
    counter.call({{"op", "go"}, {"path", "/inventory/add"}});
    ASSERT_TRUE(counter.appears("addInventoryName"));
    ASSERT_EQ(counter.type("addInventoryName", name), "");
    counter.call({{"op", "type"}, {"name", "addInventoryBarcode"}, {"text", code}, {"clear", true}});
    ASSERT_EQ(counter.type("addInventorySellingPrice", price), "");
    counter.call({{"op", "type"}, {"name", "addInventoryStock"}, {"text", stock}, {"clear", true}});
    ASSERT_EQ(counter.clickWhenReady("addInventorySave"), "");
    ASSERT_TRUE(DrivenCounter::waitFor([&] { return counter.location() != "/inventory/add"; })) << counter.snack().toStdString();
}

// One piece scanned at the counter and paid in cash; the bill is kept.
void sellOne(DrivenCounter& counter, const QString& code)
{
    counter.call({{"op", "go"}, {"path", "/pos"}});
    ASSERT_TRUE(counter.appears("counterSearch"));
    std::string why;
    // Until the pulled item is on this counter, each try finds nothing: a try types the code
    // afresh, not after the last one's.
    ASSERT_TRUE(DrivenCounter::waitFor([&] {
        counter.call({{"op", "type"}, {"name", "counterSearch"}, {"text", code}, {"clear", true}});
        counter.key("counterSearch", "Return");
        return counter.text("saleUnits").startsWith("1");
    })) << counter.snack().toStdString() << " / " << counter.text("saleUnits").toStdString();
    ASSERT_EQ(counter.clickWhenReady("saleCheckout"), "");
    ASSERT_TRUE(counter.reach("/cart_checkout"));
    ASSERT_EQ(counter.clickWhenReady("checkoutPayment"), "");
    ASSERT_TRUE(counter.reach("/pos_payment"));
    ASSERT_EQ(counter.clickWhenReady("paymentExactTotal"), "");
    ASSERT_EQ(counter.clickWhenReady("paymentProceed"), "");
    ASSERT_TRUE(counter.reach("/bill_preview")) << counter.snack().toStdString();
    ASSERT_EQ(counter.clickWhenReady("billDoneButton"), "");
    ASSERT_TRUE(counter.reach("/bill_book")) << counter.snack().toStdString();
}

bool anyRowReads(DrivenCounter& counter, const QString& list, const QString& name, const QString& words)
{
    for (const QString& row : counter.rows(list))
        if (row.contains(name) && row.contains(words))
            return true;
    return false;
}

} // namespace goods

TEST_F(TwoCountersInUseTest, TheFirstCountersStockBookFollowsTheSecondCountersSale)
{
    owner = startCounter("owner-pc");
    ASSERT_NO_FATAL_FAILURE(signUpOwner());
    ASSERT_NO_FATAL_FAILURE(goods::addItem(*owner, "Lux Soap", goods::kLuxCode, "120", "5"));
    const QString pin = pairingPin("Counter 2");
    ASSERT_FALSE(pin.isEmpty());
    ASSERT_EQ(owner->clickText("Done"), "");
    ASSERT_EQ(owner->clickWhenReady("closeButton"), "");
    counter2 = startCounter("counter-2");
    ASSERT_NO_FATAL_FAILURE(pairCounter(*counter2, pin));

    // The owner has the item open in the stock book while counter 2 sells one.
    owner->call({{"op", "go"}, {"path", "/inventory"}});
    ASSERT_TRUE(DrivenCounter::waitFor([&] { return owner->text("stockDeskName") == "Lux Soap"; })) << owner->texts().join(" | ").toStdString();
    ASSERT_EQ(owner->text("stockDeskStock"), "5 Items");
    ASSERT_NO_FATAL_FAILURE(goods::sellOne(*counter2, goods::kLuxCode));

    EXPECT_TRUE(DrivenCounter::waitFor([&] { return owner->text("stockDeskStock") == "4 Items"; }))
        << "the open stock book still reads " << owner->text("stockDeskStock").toStdString();
    EXPECT_TRUE(goods::anyRowReads(*owner, "stockDeskList", "Lux Soap", "4 Items")) << owner->rows("stockDeskList").join(" / ").toStdString();
    EXPECT_TRUE(DrivenCounter::waitFor([&] { return owner->shows("Sold via Invoice"); })) << "the sale's movement is not listed";
    // The counter's catalogue says the same.
    owner->call({{"op", "go"}, {"path", "/pos"}});
    EXPECT_TRUE(DrivenCounter::waitFor([&] { return goods::anyRowReads(*owner, "saleProducts", "Lux Soap", "Stk: 4"); }))
        << owner->rows("saleProducts").join(" / ").toStdString();
}

TEST_F(TwoCountersInUseTest, ACounterCutOffFromTheShopServerSaysSoAndItsSaleArrivesOnceItIsBack)
{
    owner = startCounter("owner-pc");
    ASSERT_NO_FATAL_FAILURE(signUpOwner());
    ASSERT_NO_FATAL_FAILURE(goods::addItem(*owner, "Lux Soap", goods::kLuxCode, "120", "5"));
    const QString pin = pairingPin("Counter 2");
    ASSERT_FALSE(pin.isEmpty());
    ASSERT_EQ(owner->clickText("Done"), "");
    ASSERT_EQ(owner->clickWhenReady("closeButton"), "");
    // Counter 2 reaches the shop server through the shop's network, which the test can cut.
    test::RelayOnThread network(server->url());
    counter2 = std::make_unique<DrivenCounter>(DrivenCounter::Options{shop->path() + "/counter-2", network.url(), server->publishableKey()});
    QString why;
    ASSERT_TRUE(counter2->start(&why)) << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(pairCounter(*counter2, pin));
    EXPECT_FALSE(counter2->exists("offlineBar"));
    owner->call({{"op", "go"}, {"path", "/inventory"}});
    ASSERT_TRUE(DrivenCounter::waitFor([&] { return owner->text("stockDeskStock") == "5 Items"; }));
    // Counter 2 holds the shop's goods before the cable goes (its first pull after pairing).
    counter2->call({{"op", "go"}, {"path", "/pos"}});
    ASSERT_TRUE(DrivenCounter::waitFor([&] { return counter2->rows("saleProducts").join(" / ").contains("Lux Soap"); }))
        << counter2->rows("saleProducts").join(" / ").toStdString();

    // The cable is out: counter 2 says so before and after it sells, and what waits.
    network.setDown(true);
    EXPECT_TRUE(counter2->appears("offlineBar")) << "counter 2 never said it is offline";
    ASSERT_NO_FATAL_FAILURE(goods::sellOne(*counter2, goods::kLuxCode));
    EXPECT_TRUE(counter2->shows("Bill saved on this PC")) << counter2->snack().toStdString();
    QString bill;
    ASSERT_TRUE(DrivenCounter::waitFor([&] { return !(bill = counter2->rows("billBookList").value(0).section('\n', 0, 0)).isEmpty(); }));
    static const QRegularExpression waiting(QStringLiteral("^Offline: \\d+ changes? kept on this PC, not yet on the other counters\\.$"));
    EXPECT_TRUE(DrivenCounter::waitFor([&] { return waiting.match(counter2->text("offlineText")).hasMatch(); }))
        << counter2->text("offlineText").toStdString();
    DrivenCounter::waitFor([] { return false; }, 1s);
    EXPECT_EQ(owner->text("stockDeskStock"), "5 Items") << "nothing crossed the cut network";

    // Back: the sign goes, and the first counter has the sale.
    network.setDown(false);
    EXPECT_TRUE(DrivenCounter::waitFor([&] { return !counter2->exists("offlineBar"); })) << counter2->text("offlineText").toStdString();
    EXPECT_TRUE(DrivenCounter::waitFor([&] { return owner->text("stockDeskStock") == "4 Items"; }))
        << "the sale made offline never reached the owner: " << owner->text("stockDeskStock").toStdString();
    owner->call({{"op", "go"}, {"path", "/bill_book"}});
    EXPECT_TRUE(DrivenCounter::waitFor([&] { return owner->rows("billBookList").join("\n").contains(bill); }))
        << bill.toStdString() << " is not in " << owner->rows("billBookList").join(" / ").toStdString();
}

// The owner lets the shop's network in from the Multi-Device sheet: the owner's own window keeps
// working over https at the same port, the PIN screen names the network address with the
// certificate, and a counter with no server of its own pairs there by typing them, keeps the pin,
// and the two counters' entries reach each other.
TEST_F(TwoCountersInUseTest, ASecondCounterPairsOverHttpsOnTheShopsNetworkWithTheCertificateItWasShown)
{
    const QString lan = shop_network::address();
    if (lan.isEmpty())
        GTEST_SKIP() << "this PC is on no network";
    // In the shop server's own data folder, as scripts/run starts it.
    owner = startCounter("owner");
    ASSERT_NO_FATAL_FAILURE(signUpOwner());
    openMultiDevice();
    ASSERT_EQ(owner->clickWhenReady("shopNetworkButton"), "");
    ASSERT_TRUE(owner->appears("shopNetworkDialog"));
    ASSERT_EQ(owner->clickWhenReady("shopNetworkYesButton"), "");
    ASSERT_TRUE(DrivenCounter::waitFor([&] { return server->onNetwork() && owner->text("shopNetworkButton") == "Keep the shop server to this PC"; }))
        << owner->snack().toStdString();
    const QString url = QString("https://%1:%2").arg(lan).arg(QUrl(server->url()).port());
    ASSERT_EQ(owner->clickWhenReady("closeButton"), "");

    const QString pin = pairingPin("Counter 2");
    ASSERT_FALSE(pin.isEmpty()) << owner->texts("pairNewDeviceSheet").join(" | ").toStdString();
    const QString shown = owner->text("shopServerStep");
    const QString lead = "Counters connect to " + url + " with the key " + server->publishableKey() + " and the certificate ";
    ASSERT_TRUE(shown.startsWith(lead)) << shown.toStdString();
    const QString certificate = shown.mid(lead.size());
    EXPECT_EQ(QString(certificate).remove(' '), server->fingerprint());
    ASSERT_EQ(owner->clickText("Done"), "");
    ASSERT_EQ(owner->clickWhenReady("closeButton"), "");

    counter2 = std::make_unique<DrivenCounter>(DrivenCounter::Options{shop->path() + "/counter-2", QString(), QString()});
    QString why;
    ASSERT_TRUE(counter2->start(&why)) << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(pairCounter(*counter2, pin, {url, server->publishableKey(), certificate}));
    const QSettings kept(shop->path() + "/counter-2/settings.ini", QSettings::IniFormat);
    EXPECT_EQ(kept.value("backend/url").toString(), url);
    EXPECT_EQ(kept.value("backend/pin").toString(), server->fingerprint()) << "its next start trusts that certificate alone";

    ASSERT_NO_FATAL_FAILURE(openCustomers(*owner));
    ASSERT_NO_FATAL_FAILURE(addCustomer(*owner, "Ali Raza", "03001234567"));
    ASSERT_NO_FATAL_FAILURE(recordEntry(*owner, "Ali Raza", "deskYouGave", "500"));
    ASSERT_NO_FATAL_FAILURE(openCustomers(*counter2));
    EXPECT_TRUE(counter2->shows("Ali Raza")) << "the owner's customer never reached counter 2";
    ASSERT_NO_FATAL_FAILURE(recordEntry(*counter2, "Ali Raza", "deskYouGot", "200"));
    EXPECT_TRUE(balanceReads(*owner, "300")) << "counter 2's payment never reached the owner: " << owner->text("deskBalanceAmount").toStdString();
}

} // namespace
} // namespace tv
