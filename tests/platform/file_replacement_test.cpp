/*
 * Exercises FileReplacement, which puts a new file in place of an installed one, keeps the
 * previous file under a backup name, and can move that backup back. Each test builds files in its
 * own temporary folder, calls replaceWith or restore on the pair "cadernal" (installed) and
 * "cadernal3" (backup), then checks contents, permission bits and which names still exist.
 * std::nullopt from either call means success; a value holds the failure's reason.
 */
#include "platform/file_replacement.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cadernal {
namespace {

constexpr QFileDevice::Permissions Executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup;

// The owner's, group's and others' bits (Qt adds the running user's).
QFileDevice::Permissions Mode(const QString& path) {
    // Masks out the current-user bits so the comparison with Executable depends only on owner,
    // group and other bits.
    return QFile::permissions(path) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

class FileReplacementTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return folder.filePath(name); }

    void write(const char* name, const QByteArray& content,
               QFileDevice::Permissions permissions = QFileDevice::ReadOwner |
                                                      QFileDevice::WriteOwner) const {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        file.setPermissions(permissions);
    }

    QByteArray read(const char* name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QTemporaryDir folder;
    // Initialised after folder, since members are built in declaration order, so both names lie
    // inside the temporary folder.
    FileReplacement replacement{path("cadernal"), path("cadernal3")};
};

TEST_F(FileReplacementTest, TheNewFileTakesTheInstalledNameAndPermissionsAndTheOldOneIsKept) {
    write("cadernal", "antigo", Executable);
    write(".novo", "novo");
    // The new file is written with owner read/write only, so the Executable mode checked below can
    // only have come from the installed file.
    EXPECT_EQ(replacement.replaceWith(path(".novo")), std::nullopt);
    EXPECT_EQ(read("cadernal"), "novo");
    EXPECT_EQ(Mode(path("cadernal")), Executable);
    EXPECT_EQ(read("cadernal3"), "antigo");
    EXPECT_FALSE(QFile::exists(path(".novo")));

    // Restoring moves the backup over the installed name, so the backup name no longer exists
    // afterwards.
    EXPECT_EQ(replacement.restore(), std::nullopt);
    EXPECT_EQ(read("cadernal"), "antigo");
    EXPECT_FALSE(QFile::exists(path("cadernal3")));
}

TEST_F(FileReplacementTest, AnOldBackupIsOverwritten) {
    write("cadernal", "antigo", Executable);
    // A leftover backup from an earlier run must not block the replacement; its content is
    // replaced by the installed file's.
    write("cadernal3", "sobra de outra atualização");
    write(".novo", "novo");
    EXPECT_EQ(replacement.replaceWith(path(".novo")), std::nullopt);
    EXPECT_EQ(read("cadernal3"), "antigo");
}

TEST_F(FileReplacementTest, AFailureLeavesTheInstalledFileAsItWasAndNoBackup) {
    write("cadernal", "antigo", Executable);
    // ".nenhum" is never written, so there is no source file; the failure must still carry a
    // non-empty reason.
    const auto failure = replacement.replaceWith(path(".nenhum"));
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_EQ(read("cadernal"), "antigo");
    EXPECT_FALSE(QFile::exists(path("cadernal3")));
}

TEST_F(FileReplacementTest, NothingInstalledOrNoBackupIsAFailure) {
    write(".novo", "novo");
    EXPECT_TRUE(replacement.replaceWith(path(".novo")).has_value());
    // With nothing installed the new file stays where it is and no installed file appears; with no
    // backup made, restore fails as well.
    EXPECT_EQ(read(".novo"), "novo");
    EXPECT_FALSE(QFile::exists(path("cadernal")));
    EXPECT_TRUE(replacement.restore().has_value());
}

} // namespace
} // namespace cadernal
