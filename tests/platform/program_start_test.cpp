/*
 * Checks StartAndWatch, which launches a program in a given folder and watches it for a time
 * window: it counts as started only if it is still running when the window closes. Tests write
 * small shell scripts into a temporary folder and start them from another working directory, so
 * the folder the script records shows that the folder argument was used. The first script also
 * records whether it leads its own session and waits for a "stop" file; the failing scripts must
 * each report how they ended.
 */
#include "platform/program_start.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace cadernal {
namespace {

using std::chrono::milliseconds;

class ProgramStartTest : public ::testing::Test {
protected:
    QString script(const char* name, const QByteArray& body, bool executable = true) const {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        // Every script begins with a shell line, so its permission bits alone decide whether it
        // can be executed.
        file.write("#!/bin/sh\n" + body);
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            (executable ? QFileDevice::ExeOwner : QFileDevice::Permissions()));
        return file.fileName();
    }

    QByteArray read(const char* name) const {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }

    QTemporaryDir folder;
    QTemporaryDir elsewhere; // where a test starts from, away from the program's folder
};

TEST_F(ProgramStartTest, AProgramStillRunningAfterTheWindowHasStartedInItsFolderAndSession) {
    // Runs until the test puts "stop" beside it (at most 30 s), then says so.
    const QString program = script("cadernal", "pwd > started\n"
                                               "read -r _ _ _ _ _ sid _ < /proc/$$/stat\n"
                                               "[ \"$sid\" = \"$$\" ] && echo own > session\n"
                                               "i=0; while [ ! -e stop ] && [ $i -lt 600 ]; do sleep 0.05; "
                                               "i=$((i+1)); done\n"
                                               "echo done > stopped\n");
    int waits = 0;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    // The script outlives the 300 ms window, and the callback counts the watcher's waits during
    // it.
    const ProgramStart start = StartAndWatch(program, folder.path(), milliseconds(300), [&] { ++waits; });
    EXPECT_TRUE(start.running) << start.reason.toStdString();
    EXPECT_GT(waits, 0);
    // Creating "stop" lets the script leave its loop; the test then waits up to 30 s for "done".
    QFile(folder.filePath("stop")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(QTest::qWaitFor([&] { return read("stopped") == "done"; }, 30000));
    // The folder is compared in canonical form, since the temporary folder's path may pass through
    // symbolic links.
    EXPECT_EQ(read("started"), QDir(folder.path()).canonicalPath().toUtf8());
    EXPECT_EQ(read("session"), "own") << "the program leads a session of its own";
}

TEST_F(ProgramStartTest, AProgramThatCannotRunOrEndsWithinTheWindowHasNotStarted) {
    struct Case {
        const char* name;
        QString program;
        const char* reason;
    };
    const Case cases[] = {
        {"ends with a failure", script("falha", "exit 3\n"), "ended with status 3"},
        {"ends at once", script("termina", "exit 0\n"), "ended with status 0"},
        {"killed", script("morto", "kill -9 $$\n"), "ended by signal 9"},
        {"not executable", script("texto", "exit 0\n", false), "not started"},
        {"missing", folder.filePath("nenhum"), "not started"},
    };
    for (const Case& c : cases) {
        // A long window: each of these ends it early.
        const ProgramStart start = StartAndWatch(c.program, folder.path(), milliseconds(60000), {});
        EXPECT_FALSE(start.running) << c.name;
        EXPECT_TRUE(start.reason.startsWith(c.reason)) << c.name << ": " << start.reason.toStdString();
    }
}

} // namespace
} // namespace cadernal
