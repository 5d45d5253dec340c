// The push composer inside a small stand-in of the console frame, sending to the loopback fake
// push service: its input checks, its outcome texts, the merchant picking and how it looks.
#include "features/admin/screens/push_composer_view.h"
#include "features/admin/services/fcm_admin_service.h"
#include "features/admin/state/admin_notifier.h"

#include "support/fake_push_service.h"
#include "support/render_png.h"
#include "support/test_app.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <gtest/gtest.h>

namespace tv::admin {
namespace {

using test::FakePushService;

// One snack bar the view asked for. They are appended in order, so first() is the earliest since
// the list was last cleared.
struct ComposerSnack {
    QString text;
    ConsoleSnack kind;
};

// Records instead of acting: view switches and field notices are swallowed, so a test sees what
// the view did through the snacks and the shared fields.
class ComposerTestFrame : public ConsoleFrame {
public:
    // Keeps a reference, so the notifier has to outlive the frame; TearDown destroys them in that
    // order.
    explicit ComposerTestFrame(AdminNotifier& store) : m_store(store) {}
    AdminNotifier& store() override { return m_store; }
    ConsoleFields& fields() override { return m_fields; }
    const ConsolePalette& palette() const override { return m_palette; }
    // Stays wide even for the 400 pixel picture, so that test measures how the view itself copes
    // with little room.
    bool isWide() const override { return true; }
    void selectView(ConsoleViewIndex) override {}
    void showSnack(const QString& text, ConsoleSnack kind, int) override { snacks.append({text, kind}); }
    void fieldsChanged() override {}
    QWidget* consoleWidget() override { return host; }

    QList<ComposerSnack> snacks;
    // Not owned, and null until SetUp hands over the widget, which it does before the view is
    // made.
    QWidget* host = nullptr;
    ConsolePalette m_palette = ConsolePalette::light();

private:
    AdminNotifier& m_store;
    ConsoleFields m_fields;
};

class PushComposerViewTest : public test::AppTest {
protected:
    // Sets the push settings and the credential of the fake service before the notifier exists, so
    // they are there whenever it reads them. A failed ASSERT ends SetUp early, but gtest still
    // runs TearDown, which copes with pointers left empty.
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(fake.start());
        const PushServiceSettings s = fake.settings();
        qputenv("TALVORO_PUSH_HOST", s.host.toUtf8());
        qputenv("TALVORO_PUSH_PROJECT_ID", s.projectId.toUtf8());
        qputenv("TALVORO_PUSH_TOKEN_URL", s.tokenUrl.toUtf8());
        test::fakeSecureStorage().values.insert(FcmAdminService::credentialKey(), QString::fromUtf8(fake.serviceAccountDocument()));
        store = std::make_unique<AdminNotifier>();
        frame = std::make_unique<ComposerTestFrame>(*store);
        host = std::make_unique<QWidget>();
        frame->host = host.get();
        view = makePushComposerView(*frame, host.get());
        ASSERT_NE(view, nullptr);
        // The view is the connection's context object, so the connection ends with the view and a
        // late change cannot render a destroyed one.
        QObject::connect(store.get(), &AdminNotifier::changed, view, [this] { view->render(store->state()); });
        // The connection covers later changes only, so the first state has to be rendered by hand.
        view->render(store->state());
    }
    // Goes against the order of SetUp: the widgets first, as the view was made with the frame,
    // then the frame, which refers to the notifier.
    void TearDown() override
    {
        host.reset();
        frame.reset();
        store.reset();
        // Environment variables belong to the whole process and would otherwise reach the tests
        // that run next.
        for (const char* name : {"TALVORO_PUSH_HOST", "TALVORO_PUSH_PROJECT_ID", "TALVORO_PUSH_TOKEN_URL"})
            qunsetenv(name);
        AppTest::TearDown();
    }

    // Replaces the merchants in the store's state. The ids are padded to two digits, so index 1
    // ends in a01 and the ids keep the length of a UUID for up to 100 names; the phone takes the
    // bare index and has 11 digits for up to ten.
    void setMerchants(const QStringList& names)
    {
        AdminState st = store->state();
        st.merchants.clear();
        for (qsizetype i = 0; i < names.size(); ++i) {
            AdminMerchant m;
            m.id = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90a%1").arg(i, 2, 10, QLatin1Char('0'));
            m.name = names[i];
            m.phone = QStringLiteral("0300123456%1").arg(i);
            m.businessType = "Kiryana";
            st.merchants.append(m);
        }
        // The tests count the list's rows right after this call, so the view has to be up to date
        // by the time it returns.
        store->setState(st);
    }

    template <typename W>
    W* named(const QString& name) const
    {
        return view->findChild<W*>(name);
    }
    // Compares the whole text, line break included, as the two target choices carry a second line.
    // Null when no button has it.
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* b : view->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // Goes by isVisibleTo, so the view need not be on screen: a label counts unless it or a parent
    // inside the view is hidden. A hidden label gives null just like an absent one.
    QLabel* labelWith(const QString& text) const
    {
        for (QLabel* l : view->findChildren<QLabel*>())
            if (l->text() == text && l->isVisibleTo(view))
                return l;
        return nullptr;
    }
    // Relies on the title being the first QLineEdit that findChild reaches. The merchant search is
    // a QLineEdit too, so placing it ahead of the title would send the title there.
    void type(const QString& title, const QString& body)
    {
        view->findChild<QLineEdit*>()->setText(title);
        view->findChild<QPlainTextEdit*>()->setPlainText(body);
    }
    QListView* list() const { return view->findChild<QListView*>(); }
    QLineEdit* search() const
    {
        for (QLineEdit* e : view->findChildren<QLineEdit*>())
            if (e->placeholderText().contains("Search merchant"))
                return e;
        return nullptr;
    }
    // Sets the check state through the model, without a mouse. The row counts in the list as the
    // search has filtered it, not in the store's merchants.
    void tick(int row)
    {
        list()->model()->setData(list()->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }
    // Returns at once when a snack is already there, so a test that sends more than once has to
    // clear the list in between.
    bool waitForSnack() { return test::waitUntil([this] { return !frame->snacks.isEmpty(); }); }

    FakePushService fake;
    std::unique_ptr<AdminNotifier> store;
    std::unique_ptr<ComposerTestFrame> frame;
    std::unique_ptr<QWidget> host;
    ConsoleView* view = nullptr;
};

TEST_F(PushComposerViewTest, InputProblemsAreSaidAndNothingIsSent)
{
    struct Case {
        const char* name;
        QString title, body;
        bool toAll;
        QString snack;
        ConsoleSnack kind;
    };
    // The blank body case is selective with nobody picked, yet expects the text message: the title
    // and body are checked before the merchants. Spaces or a line break alone count as blank.
    const QList<Case> cases{
        {"blank title", "   ", "Body", true, "Please enter Title and Message Body", ConsoleSnack::error},
        {"blank body", "Title", "\n ", false, "Please enter Title and Message Body", ConsoleSnack::error},
        {"selective with no merchant", "Title", "Body", false, "Please select at least one merchant in selective mode", ConsoleSnack::missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->snacks.clear();
        type(c.title, c.body);
        // One view serves all the cases and keeps its mode, so each case picks its own.
        QTest::mouseClick(c.toAll ? button("Send to All Users (Broadcast)\nTopic: all_users") : button("Selective Users\nPick individual merchants"),
                          Qt::LeftButton);
        QTest::mouseClick(named<QPushButton>("composerSend"), Qt::LeftButton);
        ASSERT_TRUE(waitForSnack());
        EXPECT_EQ(frame->snacks.first().text, c.snack);
        EXPECT_EQ(frame->snacks.first().kind, c.kind);
        EXPECT_EQ(view->findChild<QLineEdit*>()->text(), c.title) << "the typed text stays";
    }
    EXPECT_TRUE(fake.messages.isEmpty());
    // The last case left the view in selective mode, so the merchant picker is the part on show
    // here.
    EXPECT_NE(labelWith("No merchants found"), nullptr) << "no merchants loaded";
}

TEST_F(PushComposerViewTest, ASendToAllUsersSaysSoClearsTheFieldsAndListsTheSend)
{
    // The answer is held back so that the checks right after the click still see the send in
    // progress.
    fake.answerDelayMs = 200;
    type("  Eid Mubarak ", "Shops close early today.");
    EXPECT_NE(labelWith("  Eid Mubarak "), nullptr) << "the preview shows the title untrimmed";
    QPushButton* send = named<QPushButton>("composerSend");
    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_FALSE(send->isEnabled()) << "one send at a time";
    EXPECT_EQ(send->text(), "⏳ DISPATCHING IN REALTIME...");
    ASSERT_TRUE(waitForSnack());
    EXPECT_EQ(frame->snacks.first().text, "✅ Notification dispatched in real-time! projects/tv-test/messages/1");
    EXPECT_EQ(frame->snacks.first().kind, ConsoleSnack::success);
    ASSERT_EQ(fake.messages.size(), 1);
    // The preview had the spaces around the title; the message that goes out has them trimmed.
    EXPECT_EQ(fake.messages.first().json.value("message").toObject().value("notification").toObject().value("title").toString(), "Eid Mubarak");
    EXPECT_TRUE(send->isEnabled());
    EXPECT_TRUE(view->findChild<QLineEdit*>()->text().isEmpty());
    EXPECT_NE(labelWith("Your Notification Title"), nullptr);
    // The preview is back to its placeholder by now, so this exact, trimmed text can only come
    // from the history.
    EXPECT_NE(labelWith("Eid Mubarak"), nullptr) << "the history lists the send";
    EXPECT_EQ(labelWith("No notifications sent yet."), nullptr);
}

TEST_F(PushComposerViewTest, PickingMerchantsAndTheOutcomeOfASelectiveSend)
{
    setMerchants({"Ali Traders", "Khalid Store", "Bilal Mart"});
    QTest::mouseClick(button("Selective Users\nPick individual merchants"), Qt::LeftButton);
    ASSERT_EQ(list()->model()->rowCount(), 3);

    // Upper case finds "Khalid Store", so the search ignores case.
    search()->setText("KHALID");
    ASSERT_EQ(list()->model()->rowCount(), 1);
    // Select All takes the rows the search left, so one id is picked and not three.
    QTest::mouseClick(button("Select All"), Qt::LeftButton);
    EXPECT_EQ(frame->fields().selectedMerchantIds.size(), 1);
    QTest::mouseClick(button("Clear All"), Qt::LeftButton);
    EXPECT_TRUE(frame->fields().selectedMerchantIds.isEmpty());

    // Ticked, then hidden by the search: still picked, still counted.
    search()->setText("");
    tick(0);
    search()->setText("Bilal");
    EXPECT_NE(labelWith("Select Target Merchants (1 selected):"), nullptr);
    search()->setText("zzz");
    EXPECT_NE(labelWith("No merchants found"), nullptr);

    type("Title", "Body");
    QTest::mouseClick(named<QPushButton>("composerSend"), Qt::LeftButton);
    ASSERT_TRUE(waitForSnack());
    // No backend in this test: the push went out, the inbox row could not be written.
    EXPECT_EQ(frame->snacks.first().text, "Sent by push, not recorded for the inbox");
    EXPECT_EQ(fake.messages.size(), 3); // the user topic and the phone's two topics
    EXPECT_EQ(frame->fields().selectedMerchantIds.size(), 1) << "the selection stays";
}

TEST_F(PushComposerViewTest, ARefusedSendKeepsTheTextsAndAFailedRecordShowsItsMark)
{
    fake.behaviour = {FakePushService::Answer::refuse, 500};
    type("Title", "Body");
    QTest::mouseClick(named<QPushButton>("composerSend"), Qt::LeftButton);
    ASSERT_TRUE(waitForSnack());
    EXPECT_EQ(frame->snacks.first().kind, ConsoleSnack::error);
    EXPECT_TRUE(frame->snacks.first().text.startsWith("Error: ")) << frame->snacks.first().text.toStdString();
    EXPECT_EQ(view->findChild<QLineEdit*>()->text(), "Title");
    // Waited for on its own, so the test does not depend on the history being marked before the
    // snack shows.
    ASSERT_TRUE(test::waitUntil([this] { return labelWith("Failed") != nullptr; }));
    EXPECT_NE(labelWith("✖"), nullptr);
}

TEST_F(PushComposerViewTest, ATemplateReplacesWhatWasTyped)
{
    type("mine", "my text");
    QTest::mouseClick(button("Maintenance"), Qt::LeftButton);
    EXPECT_EQ(view->findChild<QLineEdit*>()->text(), "⚠️ Scheduled Cloud Maintenance");
    EXPECT_NE(labelWith("⚠️ Scheduled Cloud Maintenance"), nullptr);
    // Ties the button to its place in the list: Maintenance is the fourth template, so reordering
    // the templates needs a new index here.
    EXPECT_EQ(frame->fields().pushBody, PushComposerView::templates().at(3).body);
    // Users read these texts, so no template may name the push service behind them. The comparison
    // is case-sensitive.
    for (const auto& t : PushComposerView::templates())
        for (const QString& text : {t.label, t.title, t.body})
            EXPECT_FALSE(text.contains("Firebase") || text.contains("FCM")) << text.toStdString();
}

TEST_F(PushComposerViewTest, LooksWholeAtDesktopAndPhoneWidths)
{
    setMerchants({"Ali Traders", "Khalid Store"});
    QTest::mouseClick(button("Selective Users\nPick individual merchants"), Qt::LeftButton);
    for (const auto& [width, height, name] : {std::tuple{1366, 768, "push_composer_1366"}, std::tuple{400, 760, "push_composer_400"}}) {
        SCOPED_TRACE(name);
        test::renderPng(*view, name, width, height);
        QPushButton* send = named<QPushButton>("composerSend");
        // The button sits in nested layouts, so its corner is mapped into the view's coordinates
        // before it is held against the width.
        const QRect r(send->mapTo(view, QPoint(0, 0)), send->size());
        EXPECT_GE(r.left(), 0);
        EXPECT_LE(r.right(), width) << "the send button runs off the view";
        // Up to 40 pixels less than the size hint is accepted: with a hint of 300, a width of 260
        // passes. The two target choices below get no such allowance.
        EXPECT_GE(send->width(), send->sizeHint().width() - 40) << "the send button's text is cut";
        for (QPushButton* target : {button("Send to All Users (Broadcast)\nTopic: all_users"), button("Selective Users\nPick individual merchants")})
            EXPECT_GE(target->width(), target->sizeHint().width()) << "a target choice is cut";
    }
}

} // namespace
} // namespace tv::admin
