#include "core/widgets/labeled_field.h"
#include "kit_test.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

namespace tv {
namespace {

using LabeledFieldTest = test::KitTest;

QWidget* editorOf(LabeledField& field)
{
    return field.lineEdit() ? static_cast<QWidget*>(field.lineEdit()) : field.textEdit();
}

TEST_F(LabeledFieldTest, DigitsOnlyWithALimitRefusesLettersAndTheTwelfthDigit)
{
    for (const int lines : {1, 3}) {
        SCOPED_TRACE(lines == 1 ? "one line" : "three lines");
        LabeledField field({.label = "Phone", .maxLength = 11, .digitsOnly = true, .maxLines = lines});
        ASSERT_EQ(field.lineEdit() != nullptr, lines == 1);
        QSignalSpy changes(&field, &LabeledField::textChanged);
        QTest::keyClicks(editorOf(field), "03a00-b1234567890");
        EXPECT_EQ(field.text(), "03001234567");
        ASSERT_FALSE(changes.isEmpty());
        EXPECT_EQ(changes.last().at(0).toString(), "03001234567");
    }
}

TEST_F(LabeledFieldTest, EnterSubmitsOnlyInSubmitMode)
{
    struct Row {
        const char* what;
        bool submit;
        int lines;
        int submits;
    };
    for (const Row& row : {Row{"submit mode", true, 1, 1}, Row{"plain field", false, 1, 0}, Row{"multi-line takes Enter as a new line", true, 3, 0}}) {
        SCOPED_TRACE(row.what);
        LabeledField field({.label = "Name", .maxLines = row.lines, .submitOnEnter = row.submit});
        QSignalSpy submitted(&field, &LabeledField::submitted);
        QTest::keyClicks(editorOf(field), "Ali");
        QTest::keyClick(editorOf(field), Qt::Key_Return);
        EXPECT_EQ(submitted.count(), row.submits);
    }
}

TEST_F(LabeledFieldTest, ChangingTheNumberOfLinesKeepsTheText)
{
    LabeledField field({.label = "Address"});
    field.setText("Main Bazaar");
    field.setMaxLines(4);
    ASSERT_EQ(field.lineEdit(), nullptr);
    EXPECT_EQ(field.text(), "Main Bazaar");
    field.setMaxLines(1);
    ASSERT_NE(field.lineEdit(), nullptr);
    EXPECT_EQ(field.text(), "Main Bazaar");
}

} // namespace
} // namespace tv
