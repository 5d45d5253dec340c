// The mouse wheel over a long form scrolls the form: a combo box or spin box the pointer passes
// over keeps its value and takes no focus; one the user chose turns with the wheel as usual.
#include "kit_test.h"

#include <QtTest/QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <functional>

namespace tv {
namespace {

class FieldWheelGuardTest : public test::KitTest {
protected:
    // One notch down with the pointer over the middle of the field, delivered as the window
    // system delivers it: to the widget under the pointer, free to travel on to its parents.
    static void wheelOver(QWidget& window, QWidget& field)
    {
        const QPoint inWindow = field.mapTo(&window, field.rect().center());
        QWidget* under = window.childAt(inWindow);
        ASSERT_TRUE(under && (under == &field || field.isAncestorOf(under))) << "the field is under the pointer";
        const QPoint local = under->mapFrom(&window, inWindow);
        QWheelEvent wheel(local, under->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(under, &wheel);
    }
};

TEST_F(FieldWheelGuardTest, TheWheelScrollsTheFormPastFieldsWithoutFocusAndTurnsTheChosenOne)
{
    QWidget window;
    auto* scroll = new QScrollArea(&window);
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    auto* symbology = new QComboBox;
    symbology->addItems({"Code 128", "Code 39", "EAN-13"});
    auto* size = new QComboBox;
    size->setEditable(true);
    size->addItems({"Small", "Medium", "Large"});
    auto* copies = new QSpinBox;
    copies->setRange(1, 99);
    copies->setValue(5);
    auto* price = new QDoubleSpinBox;
    price->setRange(0, 1000);
    price->setValue(250);
    auto* expiry = new QDateEdit(QDate(2027, 3, 15));
    column->addSpacing(300);
    for (QWidget* field : std::initializer_list<QWidget*>{symbology, size, copies, price, expiry}) {
        field->setMinimumHeight(56);
        column->addWidget(field);
        column->addSpacing(150);
    }
    column->addSpacing(1200);
    scroll->setWidget(form);
    scroll->setWidgetResizable(true);
    (new QVBoxLayout(&window))->addWidget(scroll);
    window.resize(400, 500);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QScrollBar* bar = scroll->verticalScrollBar();

    struct Row {
        const char* what;
        QWidget* field;
        std::function<std::string()> value;
    } rows[] = {
        {"a combo box", symbology, [&] { return symbology->currentText().toStdString(); }},
        {"an editable combo box", size, [&] { return size->currentText().toStdString(); }},
        {"a spin box", copies, [&] { return copies->text().toStdString(); }},
        {"a decimal spin box", price, [&] { return price->text().toStdString(); }},
        {"a date field", expiry, [&] { return expiry->text().toStdString(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        window.setFocus();
        scroll->ensureWidgetVisible(row.field, 0, 100);
        const std::string before = row.value();
        const int scrolled = bar->value();
        wheelOver(window, *row.field);
        EXPECT_EQ(row.value(), before) << "the value stays";
        EXPECT_GT(bar->value(), scrolled) << "the form scrolls";
        EXPECT_FALSE(row.field->hasFocus()) << "the wheel gives no focus";

        // Chosen with a click or Tab, the field turns with the wheel and the form stays.
        scroll->ensureWidgetVisible(row.field, 0, 100);
        row.field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(row.field->hasFocus());
        const int still = bar->value();
        wheelOver(window, *row.field);
        EXPECT_NE(row.value(), before) << "the chosen field turns";
        EXPECT_EQ(bar->value(), still) << "the form stays";
    }
}

} // namespace
} // namespace tv
