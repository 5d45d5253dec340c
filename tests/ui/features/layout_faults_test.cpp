// The checks every screen picture runs: each kind of layout fault is found and named, and a
// sound window passes.
#include "ui/core/widgets/kit_test.h"
#include "ui/features/layout_faults.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <functional>
#include <memory>
#include <vector>

namespace tv {
namespace {

using test::LayoutAllowance;

// Builds small windows by hand, each with one deliberate layout fault or none, and compares the
// lines that the layout checks return with what each case expects. A case's fill function adds the
// widgets, shown sizes and shows the window and lets it settle, and then layoutFaults or, for a
// pair of windows, mirrorFaults reads the geometry. The expected text is a part of the one fault
// line, or null where the window must pass. The mirror test also changes the application's layout
// direction, which outlives a window, so each round sets it back.
class LayoutFaultsTest : public test::KitTest {
protected:
    // The fill runs before show because Qt shows the children a window already has, while a child
    // added to a visible window stays hidden until it is shown itself. The default size is the
    // 300x200 that the expected fault lines quote. The caller owns the window, and its children go
    // with it.
    static std::unique_ptr<QWidget> shown(const std::function<void(QWidget&)>& fill, QSize size = {300, 200})
    {
        auto window = std::make_unique<QWidget>();
        fill(*window);
        window->resize(size);
        window->show();
        test::settle();
        return window;
    }
    // The button gets its place without a layout, so it stays at exactly these coordinates
    // whatever the window's size or direction. The parent owns it.
    static QPushButton* placed(QWidget& parent, const char* name, QRect at)
    {
        auto* button = new QPushButton(QStringLiteral("OK"), &parent);
        button->setObjectName(name);
        button->setGeometry(at);
        return button;
    }
};

struct FaultCase {
    const char* name;
    std::function<void(QWidget&)> fill;
    const char* expected; // a part of the one fault line, or nullptr for none
    std::vector<LayoutAllowance> allowed = {};
};

TEST_F(LayoutFaultsTest, EachFaultIsFoundAndNamedASoundWindowPasses)
{
    // Except for the sound ones, the cases are built to break one rule at a time. The first button
    // starts at x 250 and is 100 wide, so it ends at 350 in a window of 300.
    const FaultCase cases[] = {
        {"a button past the window's edge", [](QWidget& w) { placed(w, "spill", {250, 10, 100, 30}); },
         "outside its parent (0,0 300x200) at (250,10 100x30) in it: QPushButton 'spill'"},
        {"a child past its own parent's edge",
         [](QWidget& w) {
             // The button runs from x 60 to 140 in a box 100 wide: 40 past its parent, yet well
             // inside the window, so a check against the window alone would miss it.
             auto* box = new QWidget(&w);
             box->setGeometry(0, 0, 100, 100);
             placed(*box, "half", {60, 10, 80, 30});
         },
         "QPushButton 'half'"},
        {"two buttons placed over each other",
         [](QWidget& w) {
             // The first covers x 10 to 110 and y 10 to 40, the second starts at (60,20): they
             // share a piece 50 wide and 20 high.
             placed(w, "first", {10, 10, 100, 30});
             placed(w, "second", {60, 20, 100, 30});
         },
         "controls overlap: QPushButton 'first'"},
        {"a one-line label narrower than its text",
         [](QWidget& w) {
             auto* label = new QLabel(QStringLiteral("Khalid Mehmood General Store"), &w);
             label->setObjectName("partyName");
             label->setGeometry(10, 10, 60, 30);
         },
         "text \"Khalid Mehmood General Store\" cut: QLabel 'partyName'"},
        {"a wrapped label lower than its lines",
         [](QWidget& w) {
             // At 80 wide the sentence wraps to several lines, and a height of 20 cannot hold
             // them.
             auto* label = new QLabel(QStringLiteral("Udhaar of every customer stays on this device until it syncs."), &w);
             label->setObjectName("note");
             label->setWordWrap(true);
             label->setGeometry(10, 10, 80, 20);
         },
         "cut: QLabel 'note'"},
        {"a button narrower than its caption",
         [](QWidget& w) {
             placed(w, "access", {10, 10, 40, 30})->setText(QStringLiteral("SECURE ACCESS"));
         },
         "text \"SECURE ACCESS\" cut: QPushButton 'access'"},
        {"the focus in a field scrolled away",
         [](QWidget& w) {
             // The field sits at y 900 of a content 1000 high, seen through a window of 200.
             // Setting the focus from code does not scroll a QScrollArea, so the field keeps the
             // focus out of view.
             auto* layout = new QVBoxLayout(&w);
             auto* area = new QScrollArea;
             layout->addWidget(area);
             auto* content = new QWidget;
             content->setFixedSize(200, 1000);
             auto* field = new QLineEdit(content);
             field->setObjectName("deep");
             field->setGeometry(10, 900, 150, 30);
             area->setWidget(content);
             field->setFocus();
         },
         "focus on a widget out of sight: QLineEdit 'deep'"},
        {"a sound form", [](QWidget& w) {
             auto* layout = new QVBoxLayout(&w);
             layout->addWidget(new QLabel(QStringLiteral("Customer Name")));
             auto* field = new QLineEdit;
             layout->addWidget(field);
             auto* row = new QHBoxLayout;
             row->addWidget(new QPushButton(QStringLiteral("Cancel")));
             row->addWidget(new QPushButton(QStringLiteral("Save")));
             layout->addLayout(row);
             auto* wrapped = new QLabel(QStringLiteral("The name is shown on the ledger, the statement and every receipt."));
             wrapped->setWordWrap(true);
             layout->addWidget(wrapped);
             field->setFocus();
         },
         nullptr},
        {"a label that elides its text to its width",
         [](QWidget& w) {
             // The label holds the text already shortened to its 60 pixels, so what it holds fits,
             // unlike the full name given to partyName above.
             auto* label = new QLabel(&w);
             label->setGeometry(10, 10, 60, 30);
             label->setText(label->fontMetrics().elidedText(QStringLiteral("Khalid Mehmood General Store"), Qt::ElideRight, 60));
         },
         nullptr},
        {"content scrolled below the window",
         [](QWidget& w) {
             // The same scrolled content as in the focus case, but nothing in it has the focus:
             // being out of view is then no fault.
             auto* layout = new QVBoxLayout(&w);
             auto* area = new QScrollArea;
             layout->addWidget(area);
             auto* content = new QWidget;
             content->setFixedSize(200, 1000);
             placed(*content, "lowest", {10, 900, 100, 30});
             area->setWidget(content);
         },
         nullptr},
        {"a button floating over a list on purpose",
         [](QWidget& w) {
             // The list's buttons lie under the floating one, which is raised above them. No
             // allowance is given, so the check itself must accept this arrangement.
             auto* layout = new QVBoxLayout(&w);
             auto* list = new QWidget;
             auto* rows = new QVBoxLayout(list);
             for (int i = 0; i < 4; ++i)
                 rows->addWidget(new QPushButton(QStringLiteral("Row %1").arg(i)));
             layout->addWidget(list);
             placed(w, "fab", {200, 120, 80, 60})->raise();
         },
         nullptr},
        {"one overlap a screen allows by name",
         [](QWidget& w) {
             // The allowance names one widget of the overlapping pair, which is enough to pass the
             // pair.
             placed(w, "badge", {10, 10, 100, 30});
             placed(w, "avatar", {60, 20, 100, 30});
         },
         nullptr, {{"badge", "overlap"}}},
        {"an allowance for another check does not hide the overlap",
         [](QWidget& w) {
             placed(w, "badge", {10, 10, 100, 30});
             placed(w, "avatar", {60, 20, 100, 30});
         },
         "controls overlap", {{"badge", "cut"}}},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto window = shown(c.fill);
        const QStringList faults = test::layoutFaults(*window, c.allowed);
        if (!c.expected) {
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            continue;
        }
        // Exactly one line: a second one would mean that another check also fired. The assert also
        // keeps first() from being called on an empty list.
        ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
        EXPECT_TRUE(faults.first().contains(QLatin1String(c.expected))) << faults.first().toStdString();
        EXPECT_TRUE(faults.first().contains(QLatin1String("window 300x200"))) << "the line names the window's size";
    }
}

TEST_F(LayoutFaultsTest, AHeaderLaidOutMirrorsAButtonPlacedByHandAtTheLeftDoesNot)
{
    // Everything here is placed by a layout, which Qt mirrors: the back button moves from the left
    // end to the right and the phone field the other way.
    const auto header = [](QWidget& w) {
        auto* layout = new QHBoxLayout(&w);
        auto* back = new QToolButton;
        back->setObjectName("back");
        layout->addWidget(back);
        layout->addWidget(new QLabel(QStringLiteral("Customers")), 1);
        auto* field = new QLineEdit(QStringLiteral("0300 1112223"));
        field->setObjectName("phone");
        layout->addWidget(field);
    };
    // Without a layout the button stays at x 8 to 48 of 300 in both directions, clearly on the
    // left each time.
    const auto pinnedLeft = [](QWidget& w) {
        auto* back = new QToolButton(&w);
        back->setObjectName("back");
        back->setGeometry(8, 8, 40, 40);
    };
    struct Case {
        const char* name;
        std::function<void(QWidget&)> fill;
        const char* expected;
        std::vector<LayoutAllowance> allowed = {};
    };
    const Case cases[] = {
        {"laid out", header, nullptr},
        {"placed by hand", pinnedLeft, "not mirrored: QToolButton 'back' at (8,8 40x40) in a parent 300 wide"},
        {"placed by hand, allowed", pinnedLeft, nullptr, {{"back", "mirror"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qApp->setLayoutDirection(Qt::LeftToRight);
        const auto ltr = shown(c.fill);
        // The snapshot is taken before the direction changes, because a change on the application
        // also reaches windows that are already open and would mirror this one too.
        const test::LayoutSnapshot before = test::snapshotLayout(*ltr);
        qApp->setLayoutDirection(Qt::RightToLeft);
        const auto rtl = shown(c.fill);
        const QStringList faults = test::mirrorFaults(before, test::snapshotLayout(*rtl), c.allowed);
        // Set back before the checks: a failed assert leaves the test at once, and the tests after
        // it would run right-to-left.
        qApp->setLayoutDirection(Qt::LeftToRight);
        if (!c.expected) {
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
        EXPECT_TRUE(faults.first().contains(QLatin1String(c.expected))) << faults.first().toStdString();
    }
}

} // namespace
} // namespace tv
