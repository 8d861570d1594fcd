/*
 * Checks IniFile reading and writing against a hand-made CRLF file, and MachineIdentity's
 * eight-digit hexadecimal id drawn from a list of sources. Reading matches section and key in any
 * case, splits a line at its first "=", and returns the value with its spaces. Writing must change
 * only the affected line, keep comments, blank lines and line endings, and put a new key after its
 * section's last key and a new section at the end. Each test uses its own TESTE.INI in a fresh
 * temporary folder.
 */
#include "platform/ini_file.h"
#include "platform/machine_identity.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cadernal {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString write(const QByteArray& content) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QByteArray read() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    // Initialised from dir, which is declared first, so the path lies inside the temporary folder.
    QString path = dir.filePath("TESTE.INI");
};

const QByteArray Layout = "; written by hand\r\n"
                          "[Outra]\r\n"
                          "Host Client=nao-e-esta\r\n"
                          "\r\n"
                          "[config]\r\n"
                          "  Host Client =  servidor.escola  \r\n"
                          "; the office's address\r\n"
                          "Host Client1=remoto.escola\r\n"
                          "Extra=1=2\r\n"
                          "\r\n"
                          "[Fim]\r\n"
                          "X=y";

TEST_F(IniFileTest, ReadsValuesAsTypedWithSectionAndKeyInAnyCase) {
    const IniFile ini(write(Layout));
    // Spaces around the key are ignored for matching, but the value after "=" comes back exactly,
    // leading and trailing spaces included.
    EXPECT_EQ(ini.value("Config", "host client"), "  servidor.escola  ");
    EXPECT_EQ(ini.value("CONFIG", "Host Client1"), "remoto.escola");
    // Only the first "=" separates key from value, so "Extra=1=2" has the value "1=2".
    EXPECT_EQ(ini.value("Config", "Extra"), "1=2");
    EXPECT_EQ(ini.value("Fim", "X"), "y");
    // A missing key, a missing section and a missing file all read as an empty string.
    EXPECT_EQ(ini.value("Config", "Porta de Comunicacao"), "");
    EXPECT_EQ(ini.value("Nenhuma", "X"), "");
    EXPECT_EQ(IniFile(dir.filePath("FALTA.INI")).value("Config", "Host Client"), "");
}

TEST_F(IniFileTest, WritingAKeyChangesOnlyItsValue) {
    IniFile ini(write(Layout));
    ini.setValue("Config", "Host Client", "novo");
    ASSERT_TRUE(ini.save());
    QByteArray expected = Layout;
    // Only the text after "=" changes; the key's indentation and its space before "=" stay as
    // written.
    expected.replace("  Host Client =  servidor.escola  \r\n", "  Host Client =novo\r\n");
    EXPECT_EQ(read(), expected);
}

TEST_F(IniFileTest, AMissingKeyGoesAfterTheSectionsLastKeyAndAMissingSectionAtTheEnd) {
    IniFile ini(write(Layout));
    ini.setValue("Config", "Porta de Comunicacao", " 211 ");
    ini.setValue("Nova", "Chave", "v");
    ASSERT_TRUE(ini.save());
    QByteArray expected = Layout;
    // The new key follows "Extra", the section's last key, ahead of the blank line; the
    // unterminated "X=y" gets a CRLF, and the new section follows it directly.
    expected.replace("Extra=1=2\r\n", "Extra=1=2\r\nPorta de Comunicacao= 211 \r\n");
    expected += "\r\n[Nova]\r\nChave=v\r\n";
    EXPECT_EQ(read(), expected);
    EXPECT_EQ(IniFile(path).value("config", "porta de comunicacao"), " 211 ");
}

TEST_F(IniFileTest, AMissingFileIsCreated) {
    IniFile ini(path);
    ini.setValue("Config", "Host Client", "h");
    ASSERT_TRUE(ini.save());
    // A file created from nothing uses "\n" endings and the section name exactly as passed.
    EXPECT_EQ(read(), "[Config]\nHost Client=h\n");
    // Nothing is created in a folder that does not exist, and save reports the failure.
    EXPECT_FALSE(IniFile(dir.filePath("nao/existe/X.INI")).save());
}

TEST(MachineIdentity, IsEightUpperCaseHexDigitsStableForTheSameSource) {
    QTemporaryDir dir;
    const auto identityOf = [&](const QByteArray& machineId) {
        QFile file(dir.filePath("machine-id"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(machineId);
        file.close();
        // The second source points at a missing path, so the id depends on the written file alone.
        return MachineIdentity({dir.filePath("machine-id"), dir.filePath("nenhuma")});
    };
    const QString a = identityOf("0123456789abcdef0123456789abcdef\n");
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}$").match(a).hasMatch()) << a.toStdString();
    // The trailing newline does not change the id, while different content does.
    EXPECT_EQ(identityOf("0123456789abcdef0123456789abcdef"), a);
    EXPECT_NE(identityOf("fedcba9876543210fedcba9876543210"), a);
}

TEST(MachineIdentity, FallsBackToTheRootFileSystemAndIsEmptyWithoutAnySource) {
    const QString root = MachineIdentity({"/nao/existe", "/"});
    if (root.isEmpty())
        GTEST_SKIP() << "this machine's root file system reports no id";
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}$").match(root).hasMatch()) << root.toStdString();
    // With no readable source the identity is empty.
    EXPECT_EQ(MachineIdentity({"/nao/existe", "/nao/existe"}), "");
}

} // namespace
} // namespace cadernal
