/*
 * Drives a LabeledField with key presses and pastes, and checks how it filters, submits, aligns
 * and reformats its text. The number of lines decides whether the field holds a line edit or a
 * text edit, so tests that cover both reach the editor through one helper. Typed input passes the
 * field's own limits and, where one is set, a formatter; the outcome is then read from the field's
 * text and from its change signal, which have to agree.
 */
#include "core/widgets/labeled_field.h"
#include "core/widgets/text_label.h"
#include "kit_test.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtGui/QTextDocument>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>

namespace tv {
namespace {

using LabeledFieldTest = test::KitTest;

// Ask again after the number of lines changes, since the other kind of editor is then in use. The
// cast gives both branches of the conditional a common pointer type.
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
        // Fourteen of these characters are digits; the letters and the dash are refused, and the
        // digits after the eleventh (8, 9, 0) find no room, which leaves 03001234567.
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
    // Only the first row expects a signal; the last shows that several lines win over submit mode.
    for (const Row& row : {Row{"submit mode", true, 1, 1}, Row{"plain field", false, 1, 0}, Row{"multi-line takes Enter as a new line", true, 3, 0}}) {
        SCOPED_TRACE(row.what);
        LabeledField field({.label = "Name", .maxLines = row.lines, .submitOnEnter = row.submit});
        QSignalSpy submitted(&field, &LabeledField::submitted);
        QTest::keyClicks(editorOf(field), "Ali");
        QTest::keyClick(editorOf(field), Qt::Key_Return);
        EXPECT_EQ(submitted.count(), row.submits);
    }
}

TEST_F(LabeledFieldTest, RightToLeftTextsStartOnTheRightAndPhoneNumbersStayLeftToRight)
{
    QWidget page;
    page.setLayoutDirection(Qt::RightToLeft);
    auto* name = new LabeledField({.label = "Business Name"}, &page);
    auto* address = new LabeledField({.label = "Address", .maxLines = 3}, &page);
    auto* phone = new LabeledField({.label = "Mobile Number", .prefix = "+92 "}, &page);
    QLabel* heading = textLabel("Business Details", "title", &page);
    // Keeps the horizontal part and drops the vertical one. AlignAbsolute matters in the
    // comparison: without it Qt mirrors left and right in a right-to-left layout, so AlignLeft
    // alone would not say which side is meant.
    const auto side = [](Qt::Alignment a) { return a & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute); };
    const Qt::Alignment right = Qt::AlignAbsolute | Qt::AlignRight;
    EXPECT_EQ(side(name->lineEdit()->alignment()), right) << "the caret of an empty field starts on the right";
    EXPECT_EQ(side(name->label()->alignment()), right);
    EXPECT_EQ(side(address->textEdit()->document()->defaultTextOption().alignment()), right);
    EXPECT_EQ(side(heading->alignment()), right) << "an English heading in an Urdu window";
    EXPECT_EQ(side(phone->lineEdit()->alignment()), Qt::AlignAbsolute | Qt::AlignLeft) << "a number reads left to right";
    // The direction is changed on the parent only; the fields and the heading have to pick it up
    // from there while they exist.
    page.setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(side(name->lineEdit()->alignment()), Qt::AlignAbsolute | Qt::AlignLeft) << "follows a change of language";
    EXPECT_EQ(side(heading->alignment()), Qt::AlignAbsolute | Qt::AlignLeft);
}

TEST_F(LabeledFieldTest, ChangingTheNumberOfLinesKeepsTheText)
{
    LabeledField field({.label = "Address"});
    field.setText("Main Bazaar");
    // Each change of the line count swaps the editor, so the text has to be carried over, once in
    // each direction.
    field.setMaxLines(4);
    ASSERT_EQ(field.lineEdit(), nullptr);
    EXPECT_EQ(field.text(), "Main Bazaar");
    field.setMaxLines(1);
    ASSERT_NE(field.lineEdit(), nullptr);
    EXPECT_EQ(field.text(), "Main Bazaar");
}

// Shows digits in pairs ("12-34"), at most four.
QString pairs(const QString&, const QString& after)
{
    // Works from the new text alone and strips the dash of the last round too, so "12-34" is
    // counted as four digits.
    QString digits = after;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (digits.size() > 4)
        return QStringLiteral("refused");
    // The dash appears with the third digit: "12" stays as it is, "123" becomes "12-3".
    return digits.size() > 2 ? digits.left(2) + u'-' + digits.mid(2) : digits;
}

TEST_F(LabeledFieldTest, AFormatterShapesTypedAndPastedTextAndRefusesEditsWhole)
{
    LabeledField field({.label = "Code", .digitsOnly = true, .prefix = "+92 "});
    // The word "refused" cannot be mistaken for a shaped text, which holds only digits and a dash.
    // Answering with the text before the edit undoes the whole edit.
    field.setFormatter([](const QString& before, const QString& after) {
        const QString shown = pairs(before, after);
        return shown == "refused" ? before : shown;
    });
    QSignalSpy changes(&field, &LabeledField::textChanged);
    QTest::keyClicks(field.lineEdit(), "1a23");
    EXPECT_EQ(field.text(), "12-3") << "the prefix is no part of the text";
    EXPECT_EQ(changes.last().at(0).toString(), "12-3") << "listeners see what is shown";
    QTest::keyClicks(field.lineEdit(), "45");
    EXPECT_EQ(field.text(), "12-34") << "a fifth digit is refused";
    EXPECT_EQ(field.lineEdit()->cursorPosition(), 5);

    field.lineEdit()->selectAll();
    QGuiApplication::clipboard()->setText("9 8 7");
    QTest::keySequence(field.lineEdit(), QKeySequence::Paste);
    EXPECT_EQ(field.text(), "98-7") << "a paste with blanks keeps its digits";
    field.lineEdit()->setCursorPosition(2);
    // The caret stands after "98", so the paste would make "98111-7", six digits. It is refused
    // whole, not cut down to the four that fit.
    QGuiApplication::clipboard()->setText("111");
    QTest::keySequence(field.lineEdit(), QKeySequence::Paste);
    EXPECT_EQ(field.text(), "98-7") << "a paste that would be too long leaves the text as it was";
    QTest::keyClick(field.lineEdit(), Qt::Key_End);
    // Removing the 7 leaves "98-", which the formatter turns into "98", so no dash is left
    // hanging.
    QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "98");
}

} // namespace
} // namespace tv
