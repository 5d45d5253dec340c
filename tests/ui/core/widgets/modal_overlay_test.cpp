#include "core/widgets/app_dialog.h"
#include "core/widgets/bottom_sheet.h"
#include "kit_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>

namespace tv {
namespace {

class ModalOverlayTest : public test::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        window.resize(1200, 800);
        window.show();
    }
    QWidget* panelOf(ModalOverlay& overlay) { return overlay.panel(); }
    QWidget window;
};

TEST_F(ModalOverlayTest, SheetSitsOnTheBottomEdgeFullWidthUpToItsLimit)
{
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
            auto dialog = std::make_unique<AppDialog>("Delete customer?", &window);
            dialog->addAction("Cancel", ButtonKind::text);
            overlay = std::move(dialog);
        }
        overlay->setDismissible(row.dismissible);
        overlay->open();
        test::settle();
        QTest::mouseClick(overlay.get(), Qt::LeftButton, {}, overlay->panel()->geometry().center());
        EXPECT_TRUE(overlay->isVisible()) << "a click on the panel keeps it open";
        QTest::mouseClick(overlay.get(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(overlay->isVisible(), !row.dismissible);
        overlay->open();
        QTest::keyClick(overlay.get(), Qt::Key_Escape);
        EXPECT_EQ(overlay->isVisible(), !row.dismissible);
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
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.open();
    test::settle();
    EXPECT_EQ(dialog.panel()->width(), 420);
    EXPECT_EQ(dialog.panel()->geometry().center(), dialog.rect().center());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace tv
