// The shift register dialog: opening a shift with its cash, cash put in and taken out, a closing
// count from the notes, and bad amounts refused with a message while nothing is stored.
#include "features/pos/state/pos_shifts_notifier.h"
#include "features/pos/widgets/pos_shift_register_dialog.h"

#include "core/utils/async.h"
#include "core/widgets/snack_bar.h"
#include "ui/features/pos/counter_cart_fixture.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

namespace tv::test {
namespace {

class ShiftRegisterDialogTest : public CounterCartTest {
protected:
    void openDialog()
    {
        window();
        closed = false;
        startDetached([](ShiftRegisterDialogTest* self) -> QCoro::Task<> {
            auto showing = showPosShiftRegisterDialog(self->host.get(), self->symbol() + u' ');
            co_await showing;
            self->closed = true;
        }(this));
        dialog = waitForDialog("shiftRegisterDialog");
        ASSERT_TRUE(dialog);
    }
    void type(const char* field, const QString& text)
    {
        auto* edit = dialog->findChild<QLineEdit*>(field);
        ASSERT_TRUE(edit) << field;
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Presses the button and waits for the outcome's message.
    QString press(const char* button)
    {
        SnackBar::clearLast();
        auto* b = dialog->findChild<QPushButton*>(button);
        EXPECT_TRUE(b && b->isVisible()) << button;
        if (!b)
            return {};
        QTest::mouseClick(b, Qt::LeftButton);
        waitUntil([] { return !SnackBar::lastText().isEmpty(); });
        settle();
        return SnackBar::lastText();
    }
    QString figure(const char* name) const
    {
        auto* label = dialog->findChild<QLabel*>(name);
        return label ? label->text() : QString();
    }
    QString rs(const char* amount) const { return symbol() + ' ' + amount; }
    static PosShiftsNotifier& shifts() { return posShiftsProvider(); }

    QDialog* dialog = nullptr;
    bool closed = false;
};

TEST_F(ShiftRegisterDialogTest, AShiftOpensTakesDropsAndClosesWithTheCountedCash)
{
    openDialog();
    EXPECT_TRUE(dialog->findChild<QWidget*>("shiftOpenPage")->isVisible());
    EXPECT_FALSE(shifts().activeShift());

    type("shiftOpeningCashField", "12o0");
    EXPECT_EQ(press("shiftOpen"), "Enter the amount as a number, such as 1500.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_FALSE(shifts().activeShift()) << "nothing opened on a bad amount";
    EXPECT_EQ(dialog->findChild<QLineEdit*>("shiftOpeningCashField")->text(), "12o0") << "what was typed stays";

    type("shiftCashierName", "Sana");
    type("shiftOpeningCashField", "1000");
    EXPECT_EQ(press("shiftOpen"), "Shift opened with " + rs("1000.00") + ".");
    ASSERT_TRUE(shifts().activeShift());
    EXPECT_EQ(shifts().activeShift()->openingCash, Money::fromRupees(1000));
    EXPECT_EQ(shifts().activeShift()->cashierName, "Sana");
    EXPECT_EQ(shifts().activeShift()->registerName, "Main Counter");
    EXPECT_TRUE(dialog->findChild<QWidget*>("shiftOpenedPage")->isVisible());
    EXPECT_EQ(figure("shiftOpeningCash"), rs("1000.00"));
    EXPECT_EQ(figure("shiftExpectedCash"), rs("1000.00"));

    type("shiftDropAmount", "200");
    type("shiftDropReason", "Change from bank");
    EXPECT_EQ(press("shiftAddCashIn"), "Cash put in: " + rs("200.00"));
    type("shiftDropAmount", "100");
    EXPECT_EQ(press("shiftAddCashOut"), "Cash taken out: " + rs("100.00"));
    type("shiftDropAmount", "0");
    EXPECT_EQ(press("shiftAddCashOut"), "Enter an amount above 0.");
    const PosShiftModel open = *shifts().activeShift();
    EXPECT_EQ(open.cashInDrops, Money::fromRupees(200));
    EXPECT_EQ(open.cashOutDrops, Money::fromRupees(100));
    ASSERT_EQ(open.drops().size(), 2);
    EXPECT_EQ(open.drops()[0].reason, "Change from bank");
    EXPECT_EQ(open.drops()[1].reason, "Cash Drop");
    EXPECT_EQ(figure("shiftCashIn"), rs("200.00"));
    EXPECT_EQ(figure("shiftCashOut"), rs("100.00"));
    EXPECT_EQ(figure("shiftExpectedCash"), rs("1100.00"));

    // Two 500s and one 100 count 1100; ten short of what the drawer should hold when it is 1090.
    dialog->findChild<QSpinBox*>("shiftNote500")->setValue(2);
    dialog->findChild<QSpinBox*>("shiftNote100")->setValue(1);
    EXPECT_EQ(dialog->findChild<QLineEdit*>("shiftClosingCash")->text(), "1100");
    type("shiftClosingCash", "1090");
    type("shiftClosingNote", "  one note torn  ");
    EXPECT_EQ(press("shiftClose"), "Shift closed. Expected " + rs("1100.00") + ", counted " + rs("1090.00") + ", difference "
                                       + rs("-10.00") + ".");
    EXPECT_FALSE(shifts().activeShift());
    const std::optional<PosShiftModel> closedShift = shifts().shiftById(open.id);
    ASSERT_TRUE(closedShift);
    EXPECT_FALSE(closedShift->isOpen());
    EXPECT_EQ(closedShift->closingCash, Money::fromRupees(1090));
    EXPECT_EQ(closedShift->cashDifference, Money::fromRupees(-10));
    EXPECT_EQ(closedShift->closingNote, "one note torn");
    const QJsonObject notes = QJsonDocument::fromJson(closedShift->denominationsJson.value_or("").toUtf8()).object();
    EXPECT_EQ(notes.value("500").toInt(), 2);
    EXPECT_EQ(notes.value("100").toInt(), 1);
    EXPECT_TRUE(dialog->findChild<QWidget*>("shiftOpenPage")->isVisible()) << "ready for the next shift";

    QTest::mouseClick(dialog->findChild<QPushButton*>("shiftDialogClose"), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([this] { return closed; }));
}

} // namespace
} // namespace tv::test
