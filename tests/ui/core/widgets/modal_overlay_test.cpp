/*
 * Opens bottom sheets and dialogs over a shown window and checks where their panel sits, what
 * closes them and which answer comes out. A test opens an overlay, lets the event loop settle so
 * that the layout is done, and then reads geometry or sends clicks and keys. Closing leads to the
 * finished signal and the dialog's result, or to the value of the task that awaits it. Overlays on
 * the stack go before the window does, while those made with new are watched through a QPointer to
 * see that they are deleted.
 */
#include "core/widgets/app_dialog.h"
#include "core/widgets/bottom_sheet.h"
#include "kit_test.h"

#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace tv {
namespace {

// The window is a member, so it outlives the overlays that a test body puts on it.
class ModalOverlayTest : public test::KitTest {
protected:
    void SetUp() override
    {
        // The base goes first, so the application and the look are ready before the window is
        // shown.
        KitTest::SetUp();
        window.resize(1200, 800);
        window.show();
    }
    QWidget* panelOf(ModalOverlay& overlay) { return overlay.panel(); }
    QWidget window;
};

TEST_F(ModalOverlayTest, SheetSitsOnTheBottomEdgeFullWidthUpToItsLimit)
{
    // The expected width is the smaller of the window's and the sheet's limit, so one formula
    // serves a narrow and a wide window.
    for (const int width : {400, 1200}) {
        SCOPED_TRACE(width);
        window.resize(width, 800);
        BottomSheet sheet(&window);
        sheet.contentLayout()->addWidget(new QLabel("Choose a payment method"));
        sheet.open();
        test::settle();
        const QRect panel = sheet.panel()->geometry();
        EXPECT_EQ(sheet.size(), window.size()) << "the overlay covers the window";
        EXPECT_EQ(panel.width(), std::min(width, BottomSheet::kMaxWidth));
        // QRect::bottom() is the last row inside the rectangle: 799 for a height of 800.
        EXPECT_EQ(panel.bottom(), sheet.height() - 1);
        EXPECT_EQ(panel.center().x(), sheet.rect().center().x());
        EXPECT_LT(panel.height(), sheet.height() / 2) << "as tall as its content";
    }
}

TEST_F(ModalOverlayTest, EscapeAndAClickOutsideRejectOnlyWhenDismissible)
{
    struct Row {
        const char* what;
        bool sheet;
        bool dismissible;
    };
    for (const Row& row : {Row{"sheet", true, true}, Row{"dialog", false, true}, Row{"dialog that must be answered", false, false}}) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<ModalOverlay> overlay;
        if (row.sheet) {
            overlay = std::make_unique<BottomSheet>(&window);
        } else {
            // Kept under its own type until the action is added, then moved into the pointer to
            // the common base.
            auto dialog = std::make_unique<AppDialog>("Delete customer?", &window);
            dialog->addAction("Cancel", ButtonKind::text);
            overlay = std::move(dialog);
        }
        overlay->setDismissible(row.dismissible);
        overlay->open();
        test::settle();
        // The click is sent to the overlay itself, at a point over the panel, so the overlay has
        // to tell inside from outside by the position.
        QTest::mouseClick(overlay.get(), Qt::LeftButton, {}, overlay->panel()->geometry().center());
        EXPECT_TRUE(overlay->isVisible()) << "a click on the panel keeps it open";
        // The top left corner lies outside both a centred card and a sheet at the bottom edge.
        QTest::mouseClick(overlay.get(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(overlay->isVisible(), !row.dismissible);
        // Brings back an overlay that the click has closed, so Escape meets an open one in every
        // row.
        overlay->open();
        QTest::keyClick(overlay.get(), Qt::Key_Escape);
        EXPECT_EQ(overlay->isVisible(), !row.dismissible);
        // Holds for the overlay that stays open too, because Rejected is 0, the value a QDialog
        // starts with.
        EXPECT_EQ(overlay->result(), QDialog::Rejected);
    }
}

TEST_F(ModalOverlayTest, DialogKeepsItsCardWidthAndItsActions)
{
    AppDialog dialog("Change PIN", &window);
    dialog.setFixedCardWidth(420);
    dialog.setTitleIcon(IconKind::lockReset);
    dialog.contentLayout()->addWidget(new QLabel("Enter your current PIN first."));
    KitButton* ok = dialog.addAction("Continue", ButtonKind::filled);
    // The caller decides what an action does: addAction returns the button, and this connection
    // makes its click accept the dialog.
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.open();
    test::settle();
    EXPECT_EQ(dialog.panel()->width(), 420);
    EXPECT_EQ(dialog.panel()->geometry().center(), dialog.rect().center());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ModalOverlayTest, ALayerOfTheWindowThatDimsThePageAndKeepsItsKeys)
{
    window.resize(900, 700);
    // On a white page the lightness of a pixel tells how far it was dimmed: 255 would mean not at
    // all, 0 solid black.
    window.setStyleSheet("background: white;");
    auto* field = new QLineEdit(&window);
    field->setGeometry(10, 10, 200, 30);
    field->show();
    // The page's field has the focus first, so the check below proves that opening the dialog
    // takes it away.
    field->setFocus();
    AppDialog dialog("Delete customer?", &window);
    auto* name = new QLineEdit;
    dialog.contentLayout()->addWidget(name);
    dialog.addAction("Cancel", ButtonKind::text);
    dialog.open();
    test::settle();
    EXPECT_FALSE(dialog.isWindow()) << "no window of its own, so no compositor is needed to see through it";
    EXPECT_EQ(dialog.window(), &window);
    EXPECT_EQ(dialog.geometry(), window.rect());
    const QImage picture = window.grab().toImage();
    // A point near the bottom right corner of the 900 by 700 window, away from the card in the
    // middle.
    const QColor corner = picture.pixelColor(890, 690);
    EXPECT_LT(corner.lightness(), 200) << "the page is dimmed";
    EXPECT_GT(corner.lightness(), 60) << "dimmed, not black";
    EXPECT_EQ(QApplication::focusWidget(), name) << "the keys go to the dialog";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(dialog.isAncestorOf(QApplication::focusWidget())) << "Tab stays in the dialog";
    // The dialog holds one edit and one button, so a second Tab has to go round inside it instead
    // of on to the page's field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(dialog.isAncestorOf(QApplication::focusWidget()));
}

TEST_F(ModalOverlayTest, ASheetOfAWindowTallerThanTheScreenEndsOnTheScreen)
{
    const QRect screen = window.screen()->availableGeometry();
    // The window is as tall as the screen but starts 40 pixels lower, so its bottom edge hangs
    // below the screen and a sheet placed there would be cut off.
    window.setGeometry(screen.left() + 20, screen.top() + 40, 800, screen.height());
    test::settle();
    BottomSheet sheet(&window);
    sheet.contentLayout()->addWidget(new QLabel("Choose a payment method"));
    sheet.open();
    test::settle();
    // The panel's geometry is relative to the sheet, so its corner is mapped to global coordinates
    // before it is compared with the screen.
    const QRect panel(sheet.mapToGlobal(sheet.panel()->geometry().topLeft()), sheet.panel()->size());
    EXPECT_LE(panel.bottom(), screen.bottom()) << "the sheet's bottom edge can be seen";
    EXPECT_GE(panel.top(), screen.top());
}

// The day picker's calendar answers what was chosen when the dialog is accepted or a day is
// activated, and nothing when the dialog is turned down.
TEST_F(ModalOverlayTest, ADayPickerAnswersTheChosenDayOrNone)
{
    enum class Close { accept, activate, reject };
    for (const Close close : {Close::accept, Close::activate, Close::reject}) {
        SCOPED_TRACE(int(close));
        QPointer<AppDialog> dialog = new AppDialog(QStringLiteral("Select date"), &window);
        // Queued before the wait begins: the run below blocks until the dialog is answered, and
        // this callback does the answering from inside its event loop. The captured references
        // stay valid because this frame is still waiting.
        QTimer::singleShot(0, &window, [&] {
            auto* calendar = window.findChild<QCalendarWidget*>(QStringLiteral("testCalendar"));
            ASSERT_NE(calendar, nullptr);
            EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 1));
            EXPECT_EQ(calendar->maximumDate(), QDate(2026, 12, 31));
            // The day is changed in all three cases, so the rejected one shows that a selection
            // alone is no answer.
            calendar->setSelectedDate(QDate(2026, 3, 14));
            if (close == Close::accept)
                dialog->accept();
            else if (close == Close::activate)
                emit calendar->activated(calendar->selectedDate());
            else
                dialog->reject();
        });
        const std::optional<QDate> picked =
            test::run(pickDayIn(dialog, QStringLiteral("testCalendar"), QDate(2026, 3, 1), QDate(2020, 1, 1), QDate(2026, 12, 31)));
        EXPECT_EQ(picked, close == Close::reject ? std::nullopt : std::optional<QDate>(QDate(2026, 3, 14)));
        // Gives a deletion that is still queued its turn before the pointer is checked.
        test::settle();
        EXPECT_TRUE(dialog.isNull()) << "the dialog is gone once answered";
    }
}

// A double press (Save twice, Save then Cancel) queues two closes in one turn: whoever awaits the
// dialog gets one answer, the first, and the dialog goes once.
TEST_F(ModalOverlayTest, TwoClosesInOneTurnGiveOneAnswer)
{
    struct Row {
        const char* what;
        bool firstAccepts;
        bool secondAccepts;
    };
    // All four orders of accept and reject; only the first close enters the expected answer.
    for (const Row& row : {Row{"save twice", true, true}, Row{"save then cancel", true, false}, Row{"cancel then save", false, true},
                           Row{"cancel twice", false, false}}) {
        SCOPED_TRACE(row.what);
        QPointer<AppDialog> dialog = new AppDialog(QStringLiteral("Record payout"), &window);
        int finished = 0;
        QObject::connect(dialog, &QDialog::finished, &window, [&finished] { ++finished; });
        QTimer::singleShot(0, &window, [&] {
            // Both closes run in one callback with no event loop between them. The second call
            // still goes through the pointer, so the first must not delete the dialog on the spot.
            for (const bool accepts : {row.firstAccepts, row.secondAccepts}) {
                if (accepts)
                    dialog->accept();
                else
                    dialog->reject();
            }
        });
        EXPECT_EQ(test::run(openAndAwaitAccepted(dialog)), row.firstAccepts);
        test::settle();
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(dialog.isNull()) << "the dialog is gone once answered";
    }
}

// The first close holds only until the overlay is shown again; one that deletes itself on close
// is deleted once however often it is closed.
TEST_F(ModalOverlayTest, AClosedOverlayShownAgainClosesAgain)
{
    AppDialog dialog(QStringLiteral("Add partner"), &window);
    QList<int> answers;
    QObject::connect(&dialog, &QDialog::finished, &window, [&answers](int result) { answers << result; });
    dialog.open();
    test::settle();
    dialog.accept();
    // Comes after the accept has closed the dialog, so it must add no second answer.
    dialog.reject();
    EXPECT_EQ(answers, QList<int>{QDialog::Accepted});
    dialog.open();
    test::settle();
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(answers, (QList<int>{QDialog::Accepted, QDialog::Rejected}));
    EXPECT_FALSE(dialog.isVisible());

    QPointer<AppDialog> goes = new AppDialog(QStringLiteral("Add partner"), &window);
    goes->setAttribute(Qt::WA_DeleteOnClose);
    int closes = 0;
    QObject::connect(goes, &QDialog::finished, &window, [&closes] { ++closes; });
    goes->open();
    test::settle();
    goes->accept();
    // The dialog must still exist at this call; its deletion waits for the event loop, which runs
    // in the settle below.
    goes->accept();
    test::settle();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(goes.isNull());
}

} // namespace
} // namespace tv
