/*
 * Tests LeConfiguracaoAtualizacao, which builds the update settings from the "Atualizacao/" group
 * and the running executable's name. The result is empty when a setting makes the update unusable.
 * Defaults derive the published and previous file names from the executable name by adding 2 or 3
 * before any extension: "cadernal" gives "cadernal2" and "cadernal3", "Cadernal.exe" gives
 * "Cadernal2.exe". A malformed public key still yields a result, but with an empty key.
 */
#include "app/configuracao_atualizacao.h"

#include "platform/release_signature.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cadernal {
namespace {

// Each test gets its own temporary folder and an empty INI-format settings file inside it.
class UpdateSettings : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QSettings settings{folder.filePath("settings.ini"), QSettings::IniFormat};
};

TEST_F(UpdateSettings, DefaultsFollowTheRunningExecutable) {
    const auto c = LeConfiguracaoAtualizacao(settings, "cadernal");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->Host, "") << "no update server until one is configured";
    EXPECT_EQ(c->Porta, 21);
    EXPECT_EQ(c->UserName, "anonymous");
    EXPECT_EQ(c->PassWord, "");
    EXPECT_EQ(c->Directory, "/www/Cliente/Atualizacoes/");
    EXPECT_EQ(c->FileNameDigitacaoP, "cadernal");
    EXPECT_EQ(c->FileNameDigitacaoPRar, "cadernal2");
    EXPECT_EQ(c->FileNameAnterior, "cadernal3");
    EXPECT_EQ(c->ChavePublica, ChavePublicaEmbutida());
    EXPECT_EQ(c->ChavePublica.size(), ReleasePublicKeyBytes);
    EXPECT_EQ(c->EsperaInicio, std::chrono::milliseconds(3000));
    // caminhoRemoto appends a file name to the configured directory.
    EXPECT_EQ(c->caminhoRemoto("cadernal2"), "/www/Cliente/Atualizacoes/cadernal2");

    const auto windows = LeConfiguracaoAtualizacao(settings, "Cadernal.exe");
    ASSERT_TRUE(windows.has_value());
    EXPECT_EQ(windows->FileNameDigitacaoPRar, "Cadernal2.exe");
    EXPECT_EQ(windows->FileNameAnterior, "Cadernal3.exe");
}

TEST_F(UpdateSettings, EverySettingReplacesItsDefault) {
    // A freshly generated key checks that a base64 setting decodes back to the same bytes.
    const QByteArray key = NewReleaseKey().publicKey;
    const std::pair<const char*, QVariant> values[] = {
        {"Host", "atualiza.escola.example"},
        {"Porta", 2121},
        {"Usuario", "leitura"},
        {"Senha", " segredo "},
        {"Diretorio", "/pub/cadernal"},
        {"Instalado", "cadernal-escola"},
        {"Publicado", "cadernal-nova"},
        {"Anterior", "cadernal-velha"},
        {"ChavePublica", key.toBase64()},
        {"EsperaInicioMs", 5000},
    };
    for (const auto& [name, value] : values)
        settings.setValue(QStringLiteral("Atualizacao/") + name, value);
    const auto c = LeConfiguracaoAtualizacao(settings, "cadernal");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->Host, "atualiza.escola.example");
    EXPECT_EQ(c->Porta, 2121);
    EXPECT_EQ(c->UserName, "leitura");
    EXPECT_EQ(c->PassWord, " segredo ") << "a password is taken as typed";
    // A directory without a trailing slash gets one: "/pub/cadernal" and "cadernal-nova" give
    // "/pub/cadernal/cadernal-nova".
    EXPECT_EQ(c->caminhoRemoto("cadernal-nova"), "/pub/cadernal/cadernal-nova");
    EXPECT_EQ(c->FileNameDigitacaoP, "cadernal-escola");
    EXPECT_EQ(c->FileNameDigitacaoPRar, "cadernal-nova");
    EXPECT_EQ(c->FileNameAnterior, "cadernal-velha");
    EXPECT_EQ(c->ChavePublica, key);
    EXPECT_EQ(c->EsperaInicio, std::chrono::milliseconds(5000));
}

TEST_F(UpdateSettings, AMalformedKeyRefusesEveryFile) {
    // Each of these still gives a configuration, but with an empty key, so no downloaded file can
    // pass the signature check.
    for (const char* key : {"não é base64!", "AAAA", "QUJD"}) {
        settings.setValue("Atualizacao/ChavePublica", key);
        const auto c = LeConfiguracaoAtualizacao(settings, "cadernal");
        ASSERT_TRUE(c.has_value());
        EXPECT_TRUE(c->ChavePublica.isEmpty()) << key;
    }
}

// File names with path parts or "..", a previous name equal to the installed name, and ports 0,
// non-numeric or 70000 each make the whole configuration unusable.
TEST_F(UpdateSettings, NamesOutsideTheFolderOrAClashOrABadPortAreUnusable) {
    const std::pair<const char*, const char*> cases[] = {
        {"Instalado", "../cadernal"},
        {"Anterior", "/tmp/cadernal3"},
        {"Publicado", "sub\\cadernal2"},
        {"Anterior", ".."},
        {"Anterior", "cadernal"},
        {"Porta", "0"},
        {"Porta", "ftp"},
        {"Porta", "70000"},
    };
    for (const auto& [name, value] : cases) {
        // Cleared first, so each case is the only setting present.
        settings.clear();
        settings.setValue(QStringLiteral("Atualizacao/") + name, value);
        EXPECT_FALSE(LeConfiguracaoAtualizacao(settings, "cadernal").has_value()) << name << "=" << value;
    }
    // An empty executable name leaves no defaults to derive, so there is no configuration.
    EXPECT_FALSE(LeConfiguracaoAtualizacao(QSettings(folder.filePath("vazio.ini"), QSettings::IniFormat), "")
                     .has_value())
        << "no executable name";
}

} // namespace
} // namespace cadernal
