/*
 * Reads the update settings from the "Atualizacao/" group and fills in defaults. The published and
 * previous executable names are derived from the installed name, and the public key comes from the
 * setting or the embedded default. An out-of-range port, a name that is not a bare file name, or
 * equal installed and previous names answers nothing.
 */
#include "app/configuracao_atualizacao.h"

#include "platform/release_signature.h"

#include <QFileInfo>
#include <QSettings>

namespace cadernal {

namespace {

// The releases' key, whose secret half the release manager keeps (tools/README.md).
constexpr const char* ChaveEmbutida = "koZvsmgIySgeNQPpOjzH+T4SGVBuO1Regyt9qYjSFZM=";

// Every text setting is trimmed; a missing key gives the default.
QString Texto(const QSettings& settings, const char* chave, const QString& padrao) {
    return settings.value(QStringLiteral("Atualizacao/") + QLatin1String(chave), padrao).toString().trimmed();
}

// A base64 key of the right size, else empty.
QByteArray Chave(const QString& base64) {
    // Aborting on decoding errors rejects malformed base64 instead of keeping a partial decode; a
    // key of any other size also reads empty.
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != ReleasePublicKeyBytes)
        return {};
    return decoded.decoded;
}

// The installed name with a digit after its base name: "cadernal" → "cadernal2",
// "Cadernal.exe" → "Cadernal2.exe".
QString ComNumero(const QString& nome, int numero) {
    const QFileInfo info(nome);
    const QString sufixo = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.completeBaseName() + QString::number(numero) + sufixo;
}

// Rejects empty names, "." and "..", and names with either path separator, so every file stays in
// the executable's folder.
bool NomeSimples(const QString& nome) {
    return !nome.isEmpty() && nome != u"." && nome != u".." && !nome.contains(u'/') && !nome.contains(u'\\');
}

} // namespace

QByteArray ChavePublicaEmbutida() {
    return Chave(QString::fromLatin1(ChaveEmbutida));
}

std::optional<ConfiguracaoAtualizacao> LeConfiguracaoAtualizacao(const QSettings& settings,
                                                                 const QString& executavel) {
    ConfiguracaoAtualizacao c;
    c.Host = Texto(settings, "Host", {});
    bool portaValida = false;
    // The port defaults to "21"; text that is not a number, 0, or anything above 65535, such as
    // "70000", answers nothing.
    const uint porta = Texto(settings, "Porta", QStringLiteral("21")).toUInt(&portaValida);
    if (!portaValida || porta == 0 || porta > 65535)
        return std::nullopt;
    c.Porta = static_cast<quint16>(porta);
    c.UserName = Texto(settings, "Usuario", QStringLiteral("anonymous"));
    // The password is read as stored, without trimming, so surrounding spaces are kept.
    c.PassWord = settings.value(QStringLiteral("Atualizacao/Senha")).toString();
    c.Directory = Texto(settings, "Diretorio", QStringLiteral("/www/Cliente/Atualizacoes/"));
    c.FileNameDigitacaoP = Texto(settings, "Instalado", executavel);
    c.FileNameDigitacaoPRar = Texto(settings, "Publicado", ComNumero(c.FileNameDigitacaoP, 2));
    c.FileNameAnterior = Texto(settings, "Anterior", ComNumero(c.FileNameDigitacaoP, 3));
    const QString chave = Texto(settings, "ChavePublica", {});
    // An absent key setting uses the embedded key; a present but malformed one gives an empty key.
    c.ChavePublica = chave.isEmpty() ? ChavePublicaEmbutida() : Chave(chave);
    bool esperaValida = false;
    const int espera = Texto(settings, "EsperaInicioMs", {}).toInt(&esperaValida);
    // A missing, non-numeric or negative value waits 3000 ms; "0" waits nothing.
    c.EsperaInicio = std::chrono::milliseconds(esperaValida && espera >= 0 ? espera : 3000);
    // The published file is downloaded under a temporary name, so only the two local names must differ.
    if (!NomeSimples(c.FileNameDigitacaoP) || !NomeSimples(c.FileNameDigitacaoPRar) ||
        !NomeSimples(c.FileNameAnterior) || c.FileNameDigitacaoP == c.FileNameAnterior)
        return std::nullopt;
    return c;
}

} // namespace cadernal
