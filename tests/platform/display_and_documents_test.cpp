/*
 * Checks two platform helpers against the running Qt session: the display-resolution object
 * outside an X session, and OpenDocument, which passes an existing document to the viewer as a
 * file URL. The document tests run in a fixture that moves the process into a fresh temporary
 * folder, so a bare file name resolves there.
 */
#include "platform/display_resolution.h"
#include "platform/document_opener.h"
#include "tests/ui/opened_urls.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cadernal {
namespace {

TEST(SessionDisplayResolution, WithoutAnXSessionReportsTheScreenAndChangesNothing) {
    // The test only makes sense off the xcb platform, so it stops here rather than touch a real X
    // resolution.
    ASSERT_NE(QGuiApplication::platformName(), "xcb");
    const auto display = SessionDisplayResolution();
    EXPECT_EQ(display->current(), QGuiApplication::primaryScreen()->size());
    // A refused change must leave the reported size as it was, hence the second comparison.
    EXPECT_FALSE(display->change(1024, 768));
    EXPECT_EQ(display->current(), QGuiApplication::primaryScreen()->size());
}

// A working directory of its own for the duration of a test.
class InTemporaryDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        // Relative names in the tests resolve against this folder; TearDown restores the previous
        // directory so later tests are unaffected.
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(previous); }

    QTemporaryDir dir;
    QString previous;
};

TEST_F(InTemporaryDirectory, OpenDocumentHandsARelativePathToTheViewerFromTheWorkingDirectory) {
    QFile document(dir.filePath("Help_Docentra.pdf"));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.close();
    testing::OpenedUrls viewer;
    // The name carries no folder, so the document can only be found through the working directory
    // set in SetUp.
    EXPECT_TRUE(OpenDocument("Help_Docentra.pdf"));
    ASSERT_EQ(viewer.urls.size(), 1);
    EXPECT_EQ(viewer.urls[0], QUrl::fromLocalFile(QFileInfo(document).absoluteFilePath()));
}

TEST_F(InTemporaryDirectory, OpenDocumentIsSilentWhenTheDocumentIsMissing) {
    testing::OpenedUrls viewer;
    EXPECT_FALSE(OpenDocument("Help_Docentra.pdf"));
    // An empty name counts as missing too, and neither call may reach the viewer.
    EXPECT_FALSE(OpenDocument(""));
    EXPECT_TRUE(viewer.urls.isEmpty());
}

} // namespace
} // namespace cadernal
