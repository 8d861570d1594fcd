/*
 * Runs FtpClient against a real FTP server that FtpTestServer starts on a loopback port over a
 * temporary folder. Tests place files with server.put, connect, list folders, read modification
 * times and download into a QBuffer, then check both the results and the server's command log.
 * Each FtpResult is tested as a boolean and otherwise carries a kind, NotFound or Failed, and a
 * reason. The failure cases use a port with no listener and a bare QTcpServer that never greets,
 * with short timeouts so each case ends quickly.
 */
#include "platform/ftp_client.h"

#include "tests/platform/ftp_test_server.h"

#include <QBuffer>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace cadernal {
namespace {

using testing::ClosedPort;
using testing::FtpTestServer;

const QString Pasta = QStringLiteral("/www/Cliente/Atualizacoes/");

class FtpClientTest : public ::testing::Test {
protected:
    // A server that failed to start makes every test meaningless, so the fixture stops here with
    // the server's own explanation.
    void SetUp() override { ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString(); }

    FtpAccount account() const {
        // The client connects by the IPv4 loopback address to the port the child server reported.
        return {QStringLiteral("127.0.0.1"), server.port(), server.account().user, server.account().password};
    }

    FtpTestServer server;
};

TEST_F(FtpClientTest, ListsDatesAndDownloadsOverOneLogin) {
    // A whole-second UTC time, so the value read back through the server can compare equal.
    const QDateTime published(QDate(2026, 3, 11), QTime(8, 30, 15), Qt::UTC);
    server.put(Pasta + "cadernal2", "novo programa", published);
    server.put(Pasta + "cadernal2.sig", QByteArray(64, 'x'));
    FtpClient ftp(account());
    int waits = 0;
    // The hook counts how often the client waits on the server; the test only needs it to run at
    // least once.
    ftp.setWaitHook([&] { ++waits; });

    ASSERT_TRUE(ftp.connectToServer());
    QStringList names;
    ASSERT_TRUE(ftp.list(Pasta, names));
    names.sort();
    EXPECT_EQ(names, (QStringList{"cadernal2", "cadernal2.sig"}));
    QDateTime date;
    ASSERT_TRUE(ftp.modificationTime(Pasta + "cadernal2", date));
    EXPECT_EQ(date, published);
    QByteArray bytes;
    QBuffer target(&bytes);
    target.open(QIODevice::WriteOnly);
    // 1000 is the download's byte limit; the 13-byte file fits well under it.
    ASSERT_TRUE(ftp.download(Pasta + "cadernal2", target, 1000));
    EXPECT_EQ(bytes, "novo programa");
    ftp.disconnect();

    EXPECT_GT(waits, 0) << "the wait hook runs while the server is awaited";
    const QByteArray log = server.log();
    // Exactly one USER line shows that the listing, the date query and the download all shared one
    // login.
    EXPECT_EQ(log.count("<- USER "), 1) << "every request on the one connection:\n" << log.toStdString();
    EXPECT_TRUE(log.contains("<- QUIT")) << "disconnecting says goodbye";
}

TEST_F(FtpClientTest, AFolderWithoutTheLeadingSlashIsTheLoginFoldersAndAnEmptyOneListsEmpty) {
    server.put("/www/vazia/.keep", "");
    server.put("/www/Cliente/Atualizacoes/a", "");
    FtpClient ftp(account());
    QStringList names;
    // Without a leading slash the folder is taken relative to where the login lands, the served
    // root here, so it reaches the same files as Pasta.
    ASSERT_TRUE(ftp.list("www/Cliente/Atualizacoes", names));
    EXPECT_EQ(names, QStringList{"a"});
    // The same list is reused: listing replaces its contents, so the earlier "a" must be gone and
    // only ".keep" remains.
    ASSERT_TRUE(ftp.list("/www/vazia/", names));
    EXPECT_EQ(names, QStringList{".keep"});
}

TEST_F(FtpClientTest, MissingFilesAndFoldersAreNotFoundAndALargerFileFails) {
    // 2000 bytes exceed the 1000-byte limit used below, so this download must fail rather than
    // arrive cut short.
    server.put(Pasta + "cadernal2", QByteArray(2000, 'p'));
    FtpClient ftp(account());
    ASSERT_TRUE(ftp.connectToServer());
    QStringList names;
    EXPECT_EQ(ftp.list("/www/Outra/", names).kind, FtpResult::Kind::NotFound);
    QDateTime date;
    EXPECT_EQ(ftp.modificationTime(Pasta + "nenhum", date).kind, FtpResult::Kind::NotFound);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    EXPECT_EQ(ftp.download(Pasta + "nenhum", target, 1000).kind, FtpResult::Kind::NotFound);
    const FtpResult larger = ftp.download(Pasta + "cadernal2", target, 1000);
    EXPECT_EQ(larger.kind, FtpResult::Kind::Failed);
    EXPECT_TRUE(larger.reason.contains("more than 1000 bytes")) << larger.reason.toStdString();
    // Whatever was written before the limit tripped stays within the limit.
    EXPECT_LE(target.size(), 1000);
    // After two not-found answers and a failed download the same login must still answer a
    // listing.
    EXPECT_TRUE(ftp.list(Pasta, names)) << "the connection still serves after refusals";
}

TEST_F(FtpClientTest, AnAccountWithoutListingIsRefusedTheListing) {
    // Permission "e" grants only changing folder, so login succeeds but the listing is refused.
    FtpTestServer noListing({.permissions = QStringLiteral("e")});
    ASSERT_TRUE(noListing.failure().isEmpty());
    noListing.put(Pasta + "cadernal2", "x");
    FtpClient ftp({QStringLiteral("127.0.0.1"), noListing.port(), noListing.account().user,
                   noListing.account().password});
    ASSERT_TRUE(ftp.connectToServer());
    QStringList names;
    EXPECT_FALSE(ftp.list(Pasta, names));
}

TEST_F(FtpClientTest, ConnectionFailuresAreFailedAndNeverNameThePassword) {
    QTcpServer silent; // accepts connections and never greets
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Short timeouts keep the silent-server case, which otherwise waits for a greeting, from
    // slowing the test.
    const FtpTimeouts short_{std::chrono::milliseconds(2000), std::chrono::seconds(1),
                             std::chrono::seconds(1)};
    const QString password = server.account().password;
    struct Case {
        const char* name;
        FtpAccount account;
    };
    const Case cases[] = {
        {"nothing listens", {"127.0.0.1", ClosedPort(), server.account().user, password}},
        {"wrong password", {"127.0.0.1", server.port(), server.account().user, password + "x"}},
        {"unknown user", {"127.0.0.1", server.port(), "outro", password}},
        {"server never answers", {"127.0.0.1", silent.serverPort(), server.account().user, password}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpClient ftp(c.account, short_);
        const FtpResult result = ftp.connectToServer();
        EXPECT_EQ(result.kind, FtpResult::Kind::Failed);
        EXPECT_FALSE(result.reason.isEmpty());
        // No case may echo the password, including the wrong-password one, whose password contains
        // the real one as a prefix.
        EXPECT_FALSE(result.reason.contains(password)) << result.reason.toStdString();
        QStringList names;
        // After a failed connection every request is refused.
        EXPECT_FALSE(ftp.list(Pasta, names)) << "nothing is listed without a login";
    }
}

TEST_F(FtpClientTest, ADisconnectedClientRefusesRequests) {
    FtpClient ftp(account());
    ASSERT_TRUE(ftp.connectToServer());
    ftp.disconnect();
    // A second disconnect on an already closed client must be harmless.
    ftp.disconnect();
    QStringList names;
    EXPECT_EQ(ftp.list(Pasta, names).kind, FtpResult::Kind::Failed);
}

} // namespace
} // namespace cadernal
