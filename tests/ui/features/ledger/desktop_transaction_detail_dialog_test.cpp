// The desktop entry detail dialog answers with what happened: "edit" for the form, changed only
// when the store took the delete or the removal, closed for the close buttons and for a change
// the store refused, dismissed from outside; it offers only what the device may do; and its
// pictures.
#include "core/utils/async.h"
#include "entry_detail_fixture.h"
#include "features/ledger/widgets/desktop_attachment_preview.h"
#include "features/ledger/widgets/desktop_transaction_detail_dialog.h"
#include "core/widgets/app_dialog.h"
#include "l10n/locale_notifier.h"
#include "ui/features/layout_faults.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using DetailAnswer = TransactionDetailAnswer;

// Opens the entry detail dialog over a host window, acts on it through its named parts and
// compares the answer it gives back. show() starts a detached coroutine that awaits the dialog,
// stores the answer and then raises `answered`, so a test waits for that flag before it reads the
// answer. dialog(), part() and text() search the host's widget tree afresh on each call and keep
// no pointer to an earlier dialog. A test sets the permission level before opening to decide what
// is offered, or after it to make the store refuse.
class DesktopTransactionDetailDialogTest : public test::EntryDetailTest {
public:
    void SetUp() override
    {
        EntryDetailTest::SetUp();
        host.resize(1366, 768);
        host.show();
        QApplication::setActiveWindow(&host);
    }
    // A test may end with its dialog still open. Rejecting it and settling lets the coroutine from
    // show() finish while the fixture it writes to still exists.
    void TearDown() override
    {
        if (auto* open = dialog())
            open->reject();
        test::settle();
        EntryDetailTest::TearDown();
    }
    // The coroutine's values are parameters, not captures: parameters are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the end of the
    // statement. The fixture itself goes in as a pointer and must outlive the dialog.
    void show(const TransactionModel& entry, std::optional<LinkedPartyInfo> linked = std::nullopt, Money balance = Money::fromRupees(1500))
    {
        answered = false;
        startDetached([](DesktopTransactionDetailDialogTest* t, TransactionModel e, std::optional<LinkedPartyInfo> l, Money b) -> QCoro::Task<> {
            t->answer = co_await DesktopTransactionDetailDialog::show(&t->host, l, QStringLiteral("Ali Raza"), e, b);
            t->answered = true;
        }(this, entry, linked, balance));
        test::settle();
    }
    DesktopTransactionDetailDialog* dialog() { return host.findChild<DesktopTransactionDetailDialog*>(); }
    // Null stands both for a part the dialog does not have and for no dialog at all, so a test for
    // absence also needs a check that the dialog is open.
    QWidget* part(const char* name) { return dialog() ? dialog()->findChild<QWidget*>(QLatin1String(name)) : nullptr; }
    // A missing label gives a text that no test expects, so the comparison fails with a readable
    // message instead of following a null pointer.
    QString text(const char* name)
    {
        auto* label = qobject_cast<QLabel*>(part(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    QWidget host;
    DetailAnswer answer = DetailAnswer::dismissed;
    bool answered = false;
};

TEST_F(DesktopTransactionDetailDialogTest, AnswersWithWhatHappened)
{
    struct Row {
        const char* what;
        std::function<void(DesktopTransactionDetailDialogTest&)> act;
        // The dialog is opened at level 4, with its buttons present, and the level changes
        // afterwards. That way the click is possible and it is the store that refuses.
        int levelAfterOpening;
        DetailAnswer answer;
        const char* message;
    };
    const auto click = [](const char* name) {
        return [name](DesktopTransactionDetailDialogTest& t) { static_cast<QAbstractButton*>(t.part(name))->click(); };
    };
    // Runs a first step and then presses yes. When no question is open, ASSERT_TRUE leaves only
    // this lambda, and the test itself goes on to its wait for the answer. `first` is captured by
    // value because the returned lambda outlives the parameter.
    const auto confirmed = [](std::function<void(DesktopTransactionDetailDialogTest&)> first) {
        return [first](DesktopTransactionDetailDialogTest& t) {
            first(t);
            ASSERT_TRUE(answerQuestion(t.host, true));
        };
    };
    const auto remove = [](DesktopTransactionDetailDialogTest& t) { t.dialog()->findChild<DesktopAttachmentPreview*>()->removeLink()->click(); };
    // Level 3 still allows edits but not deletes, so the delete is refused at 3, while the removal
    // counts as an edit and is tried at 2. A refused change answers `closed`, so the caller does
    // not take it for a change.
    const Row rows[] = {
        {"the close icon", click("detailCloseIcon"), 4, DetailAnswer::closed, ""},
        {"Close", click("detailClose"), 4, DetailAnswer::closed, ""},
        {"Edit Entry", click("detailEdit"), 4, DetailAnswer::edit, ""},
        {"Escape", [](DesktopTransactionDetailDialogTest& t) { QTest::keyClick(t.dialog(), Qt::Key_Escape); }, 4, DetailAnswer::dismissed, ""},
        {"delete taken", confirmed(click("detailDelete")), 4, DetailAnswer::changed, ""},
        {"delete refused", confirmed(click("detailDelete")), 3, DetailAnswer::closed, "Permission denied: This device does not have Delete permission."},
        {"removal taken", confirmed(remove), 4, DetailAnswer::changed, ""},
        {"removal refused", confirmed(remove), 2, DetailAnswer::closed, "Permission denied: This device does not have Edit permission."},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        setLevel(4);
        SnackBar::clearLast();
        // Some rows delete their entry or take its picture away, so each row stores its own, from
        // x1 to x8.
        const QString id = QStringLiteral("x%1").arg(++n);
        show(storedEntry(id));
        ASSERT_TRUE(dialog());
        setLevel(r.levelAfterOpening);
        r.act(*this);
        ASSERT_TRUE(test::waitUntil([this] { return answered; }));
        EXPECT_EQ(answer, r.answer);
        EXPECT_EQ(SnackBar::lastText(), QString::fromUtf8(r.message));
        // The label in `what` is part of the check. "delete taken" answers changed and begins with
        // delete, so the entry must be gone. "removal taken" also answers changed but loses only
        // its picture, and "delete refused" answers closed, so both of those entries must remain.
        const bool deleted = r.answer == DetailAnswer::changed && QString(r.what).startsWith("delete");
        EXPECT_EQ(transactionsProvider().entry(id).has_value(), !deleted);
        test::settle();
    }
}

TEST_F(DesktopTransactionDetailDialogTest, DeleteAsksToMoveTheEntryToTheRecycleBin)
{
    const TransactionModel entry = storedEntry("bin1");
    show(entry);
    static_cast<QAbstractButton*>(part("detailDelete"))->click();
    test::settle();
    auto* question = host.findChild<QDialog*>(QStringLiteral("entryConfirm"));
    ASSERT_TRUE(question);
    QStringList texts;
    for (const QLabel* label : question->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Move this entry to the recycle bin? You can restore it for 30 days.")) << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.join(u' ').contains("permanently", Qt::CaseInsensitive)) << "it goes to the bin, not away for good";
    ASSERT_TRUE(answerQuestion(host, false));
    EXPECT_TRUE(transactionsProvider().entry(QStringLiteral("bin1")).has_value()) << "no answer, no delete";
}

TEST_F(DesktopTransactionDetailDialogTest, ShowsTheEntryAndOnlyWhatTheDeviceMayDo)
{
    TransactionModel entry = storedEntry("s1");
    // Only this copy gets the larger amount; the stored entry keeps 2500. Seeing 2,500,000 shows
    // that the dialog draws the entry it was handed.
    entry.amount = Money::fromRupees(2500000);
    show(entry, LinkedPartyInfo{LinkedPartyInfo::kCustomer, QStringLiteral("c-ali"), QStringLiteral("Ali Raza")}, *Money::fromDouble(-1234.5));
    EXPECT_EQ(text("detailTitle"), "You Gave") << "the ledger's own name, not Debit";
    EXPECT_EQ(text("detailDate"), "Wednesday, 16 Dec 2026 • 01:05 PM");
    EXPECT_EQ(text("detailAmount"), "Rs. 2,500,000");
    // -1234.5 loses its sign and its half is rounded up, giving 1235; rounding to the even
    // neighbour would give 1234.
    EXPECT_EQ(text("detailRunningBalance"), "Running Bal: Rs. 1235") << "no grouping, no sign";
    EXPECT_EQ(text("detailNotes"), "Rice bags");
    EXPECT_EQ(text("detailCategoryChip"), "Category: Sales");
    EXPECT_EQ(text("detailLinkedChip"), "Linked: Ali Raza") << "shown as given, even the ledger's own party";
    // The first dialog has to finish before show() clears the flag again, or its late answer would
    // be taken for the next dialog's.
    dialog()->reject();
    ASSERT_TRUE(test::waitUntil([this] { return answered; }));

    struct Row {
        int level;
        bool edit;
        bool remove;
        bool del;
    };
    for (const Row r : {Row{2, false, false, false}, Row{3, true, true, false}, Row{4, true, true, true}}) {
        SCOPED_TRACE(r.level);
        setLevel(r.level);
        show(entry);
        EXPECT_EQ(part("detailEdit") != nullptr, r.edit);
        EXPECT_EQ(part("attachmentRemove") != nullptr, r.remove);
        EXPECT_EQ(part("detailDelete") != nullptr, r.del);
        // Close is offered at each of the three levels. Finding it also proves that a dialog is
        // open, without which the null checks above would pass for nothing.
        EXPECT_TRUE(part("detailClose"));
        EXPECT_FALSE(part("detailLinkedChip")) << "no linked party given, none shown";
        dialog()->reject();
        ASSERT_TRUE(test::waitUntil([this] { return answered; }));
    }
}

TEST_F(DesktopTransactionDetailDialogTest, KeyboardReachesEveryAction)
{
    show(storedEntry("k1"));
    ASSERT_TRUE(dialog());
    QStringList stops;
    // Ten presses for six expected stops leave room for others on the way, and the order is not
    // checked. With no widget in focus the key goes to the dialog itself.
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog(), Qt::Key_Tab);
        stops << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    for (const char* stop : {"detailCloseIcon", "attachmentRemove", "attachmentThumbnail", "detailDelete", "detailEdit", "detailClose"})
        EXPECT_TRUE(stops.contains(QLatin1String(stop))) << stop << ": " << stops.join(',').toStdString();
    static_cast<QWidget*>(part("detailEdit"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([this] { return answered; }));
    EXPECT_EQ(answer, DetailAnswer::edit);
}

TEST_F(DesktopTransactionDetailDialogTest, Pictures)
{
    const TransactionModel entry = storedEntry("pic");
    for (const Look& look : kDetailLooks) {
        useTheme(look.dark);
        qApp->setLayoutDirection(look.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        host.resize(look.width, look.height);
        show(entry, LinkedPartyInfo{LinkedPartyInfo::kBank, QStringLiteral("b1"), QStringLiteral("HBL Main Branch")}, Money::fromRupees(-1500));
        // Without this wait the layout check and the picture could catch the card while it is
        // still loading.
        test::waitUntil([this] { return !dialog()->findChild<DesktopAttachmentPreview*>()->isLoading(); });
        test::settle();
        test::expectSoundLayout(QStringLiteral("transaction_detail_dialog_") + QLatin1String(look.name), host);
        test::renderPng(host, QStringLiteral("transaction_detail_dialog_") + QLatin1String(look.name), look.width, look.height);
        dialog()->reject();
        ASSERT_TRUE(test::waitUntil([this] { return answered; }));
    }
    // The layout direction belongs to the whole application, so it is put back for the tests that
    // follow, as is the theme.
    qApp->setLayoutDirection(Qt::LeftToRight);
    useTheme(false);
}

// In Urdu the dialog, its category and its delete question read Urdu; the party's name and the
// entry's notes stay as written, and the category is still stored in English.
TEST_F(DesktopTransactionDetailDialogTest, SpeaksUrdu)
{
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    const TransactionModel entry = storedEntry(QStringLiteral("t-urdu"));
    show(entry, LinkedPartyInfo{LinkedPartyInfo::kSupplier, QStringLiteral("s-1"), QStringLiteral("Madina Traders")});
    ASSERT_TRUE(dialog());
    struct Row {
        const char* part;
        QString shown;
    };
    // The category tag is split off the notes: "Rice bags [Category:Sales]" appears as the bare
    // notes and as a chip whose word is translated. The balance is the default of 1500 from
    // show().
    const Row rows[] = {
        {"detailTitle", QStringLiteral("آپ نے دیے")},
        {"detailRunningBalance", QStringLiteral("جاری بیلنس: Rs. 1500")},
        {"detailNotesCaption", QStringLiteral("نوٹس اور تفصیل")},
        {"detailNotes", QStringLiteral("Rice bags")},
        {"detailCategoryChip", QStringLiteral("زمرہ: فروخت")},
        {"detailLinkedChip", QStringLiteral("منسلک: Madina Traders")},
        {"detailPartyName", QStringLiteral("Ali Raza")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(text(row.part), row.shown) << row.part;
    const struct {
        const char* part;
        QString shown;
    } buttons[] = {
        {"detailDelete", QStringLiteral("اندراج حذف کریں")},
        {"detailEdit", QStringLiteral("اندراج میں ترمیم کریں")},
        {"detailClose", QStringLiteral("بند کریں")},
    };
    for (const auto& b : buttons) {
        auto* button = qobject_cast<QAbstractButton*>(part(b.part));
        ASSERT_TRUE(button) << b.part;
        EXPECT_EQ(button->text(), b.shown) << b.part;
    }
    static_cast<QAbstractButton*>(part("detailDelete"))->click();
    test::settle();
    auto* question = host.findChild<AppDialog*>("entryConfirm");
    ASSERT_TRUE(question);
    EXPECT_EQ(question->titleLabel()->text(), QStringLiteral("اندراج حذف کریں"));
    QStringList said;
    for (const QLabel* l : question->findChildren<QLabel*>())
        said << l->text();
    EXPECT_TRUE(said.contains(QStringLiteral("یہ اندراج ری سائیکل بن میں بھیجیں؟ آپ اسے 30 دن تک واپس لا سکتے ہیں۔"))) << said.join(u'|').toStdString();
    EXPECT_EQ(question->findChild<QPushButton*>("confirmCancel")->text(), QStringLiteral("منسوخ کریں"));
    EXPECT_EQ(question->findChild<QPushButton*>("confirmOk")->text(), QStringLiteral("حذف کریں"));
    ASSERT_TRUE(answerQuestion(host, false));
    EXPECT_TRUE(transactionsProvider().entry(QStringLiteral("t-urdu"))->notes->contains(QStringLiteral("[Category:Sales]")));
    // The other tests compare English words, so the language goes back.
    test::run(localeProvider().setLocale(QStringLiteral("en")));
}

} // namespace
} // namespace tv
