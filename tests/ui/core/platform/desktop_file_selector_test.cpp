// The desktop's file dialog as the pictures and logos open it.
#include "core/platform/desktop/desktop_file_selector_plugin.h"
#include "core/widgets/buttons.h"
#include "ui/core/widgets/kit_test.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

class DesktopFileSelectorTest : public test::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        m_oldHome = qgetenv("HOME");
        // QDir::homePath() follows HOME on Unix, so the test decides whether a Pictures folder
        // exists, whatever the real home holds.
        qputenv("HOME", m_home.path().toUtf8());
    }
    void TearDown() override
    {
        qputenv("HOME", m_oldHome);
        KitTest::TearDown();
    }
    QTemporaryDir m_home;
    QByteArray m_oldHome;
};

const QStringList kPictures{QStringLiteral("Images (*.jpg *.jpeg *.png *.webp *.bmp *.gif)")};

TEST_F(DesktopFileSelectorTest, PicturesOpenInThePicturesFolderElseAtHome)
{
    EXPECT_EQ(DesktopFileSelectorPlugin::startFolder(kPictures), QDir::homePath()) << "no Pictures folder yet";
    // The same call is made before and after this folder appears, so the answer has to come from
    // the disk each time.
    ASSERT_TRUE(QDir(m_home.path()).mkpath("Pictures"));
    EXPECT_EQ(DesktopFileSelectorPlugin::startFolder(kPictures), m_home.filePath("Pictures"));
    // Pictures exists by now, so only the filter can send this one home.
    EXPECT_EQ(DesktopFileSelectorPlugin::startFolder({"Backups (*.tvbak)"}), QDir::homePath()) << "other files start at home";
    const auto dialog = DesktopFileSelectorPlugin::makeDialog("Choose a picture", kPictures);
    EXPECT_EQ(QDir(dialog->directory()).absolutePath(), m_home.filePath("Pictures"));
}

TEST_F(DesktopFileSelectorTest, QtsOwnDialogKeepsThePlainLookOfTheDesktop)
{
    const auto dialog = DesktopFileSelectorPlugin::makeDialog("Choose a picture", kPictures);
    // A native dialog would have no QPushButton children to measure.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->show();
    QCoreApplication::processEvents();
    KitButton appButton("Open");
    // The style is applied now, since this button is never shown and its size hint would otherwise
    // be read unpolished.
    appButton.ensurePolished();
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    // With no buttons found the loop below would pass without checking anything.
    ASSERT_FALSE(buttons.isEmpty());
    for (QPushButton* button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        // Were the application's button 48 high, each of the dialog's would have to stay under 38.
        EXPECT_LT(button->sizeHint().height(), appButton.sizeHint().height() - 10) << "not the application's big filled button";
    }
    dialog->hide();
}

} // namespace
} // namespace tv
