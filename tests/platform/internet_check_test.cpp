/*
 * Checks VerificaInternet, which reports whether a TCP connection to a "host:port" address
 * succeeds within a timeout, and its form without arguments, which takes the address from the
 * EnderecoInternetSetting entry in the program's settings. One address has a listener, another has
 * none, and the rest are malformed.
 */
#include "platform/internet_check.h"
#include "tests/support/own_settings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace cadernal {
namespace {

QString Address(quint16 port) {
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

// A loopback port that refuses connections: bound once, then released.
quint16 ClosedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

TEST(VerificaInternet, AnswersWhetherTheAddressAcceptsAConnection) {
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
    // Only the listening port answers true; a closed port, an empty address, a missing host or
    // port, a non-numeric port, port 0 and a port above 65535 all answer false.
    const std::pair<QString, bool> cases[] = {
        {Address(listening.serverPort()), true},
        {Address(ClosedPort()), false},
        {"", false},
        {"127.0.0.1", false},
        {"127.0.0.1:porta", false},
        {"127.0.0.1:0", false},
        {"127.0.0.1:70000", false},
        {":80", false},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(VerificaInternet(address, std::chrono::milliseconds(2000)), expected)
            << address.toStdString();
}

TEST(VerificaInternet, UsesTheConfiguredAddressAndNoneMeansNoInternet) {
    testing::UseOwnSettings();
    // The bare QSettings objects below choose their store by this application name.
    QCoreApplication::setApplicationName("VerificaInternet");
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));

    QSettings().setValue(EnderecoInternetSetting, Address(listening.serverPort()));
    EXPECT_TRUE(VerificaInternet());
    QSettings().remove(EnderecoInternetSetting);
    // With the entry removed there is no address to try, which counts as no internet.
    EXPECT_FALSE(VerificaInternet());
}

} // namespace
} // namespace cadernal
