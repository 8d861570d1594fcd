// The link protected by TLS: the server's certificate trusted through a pinned file, and every
// way a client can meet the wrong server refused with a message that says why.
#include "remote_fixture.h"
#include "server/remote/transport_error.h"
#include "tests/support/temp_path.h"

#include <cstdlib>
#include <filesystem>

namespace cadernal {
namespace {

using test::ServiceLog;
using test::TestService;

// A self-signed certificate and its key in a temporary folder, made by the openssl tool.
struct Certificate {
    // Paths of the certificate file and of its private key file.
    std::string certificate, key;
};

class TlsFixture : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testing::NewTempDir("cadernal_tls_"); }
    // Removes the temporary folder with every certificate and key made in it.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // `names` is the certificate's subjectAltName ("IP:127.0.0.1", "DNS:outro.exemplo").
    Certificate make(const std::string& file, const std::string& names) {
        // Both files take the name `file` inside the temporary folder, with .crt and .key endings.
        const Certificate made{(dir_ / (file + ".crt")).string(), (dir_ / (file + ".key")).string()};
        // An unencrypted P-256 key and a self-signed certificate valid for two days, with `names`
        // as its subjectAltName; output is silenced, so a failure shows only through the exit
        // code.
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
            "-days 2 -subj /CN=cadernal-teste -addext subjectAltName=" +
            names + " -keyout " + made.key + " -out " + made.certificate + " >/dev/null 2>&1";
        // A nonzero exit fails the test, but the paths are still returned.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return made;
    }
    // A null `tls` serves plain; calling again replaces `server_` and destroys the previous
    // server.
    void serve(const Certificate* tls) {
        ServerOptions options;
        options.port = 0;
        if (tls)
            options.tls = TlsContext::forServer(tls->certificate, tls->key);
        server_ =
            std::make_unique<TcpServer>(options, [this] { return std::make_unique<TestService>(log_); });
        server_->start();
    }
    // A call made through a new connection with these settings; the transport error's text, or
    // "" when the call was answered.
    std::string callWith(const std::string& mode, const std::string& trust) {
        // A new Connection for each call, so no state from one setting carries over to the next.
        Connection c;
        c.setParam("Port", std::to_string(server_->port()));
        c.setParam("Criptografia", mode);
        c.setParam("CertificadoConfiavel", trust);
        Request call;
        call.kind = RequestKind::CallMethod;
        call.name = "TSM.EchoString";
        call.args = {Value("sigilo")};
        try {
            EXPECT_EQ(c.execute(call).values, std::vector<Value>{Value("sigilo")});
            // Two round trips, the session opening and the echo; the TLS handshake adds none.
            EXPECT_EQ(c.roundTrips(), 2u) << "the handshake counts no request";
            return {};
        } catch (const TransportError& e) {
            // A refused link also leaves the connection closed.
            EXPECT_FALSE(c.connected());
            return e.what();
        }
    }

    std::filesystem::path dir_;
    std::shared_ptr<ServiceLog> log_ = std::make_shared<ServiceLog>();
    std::unique_ptr<TcpServer> server_;
};

TEST_F(TlsFixture, APinnedCertificateNamingTheHostIsTheOnlyServerAccepted) {
    const Certificate server = make("servidor", "IP:127.0.0.1");
    // Same IP name as the server's certificate but a different key, so only pinning tells the two
    // apart.
    const Certificate stranger = make("estranho", "IP:127.0.0.1");
    const Certificate otherName = make("outro", "DNS:outro.exemplo");
    serve(&server);
    EXPECT_EQ(callWith("tls", server.certificate), "");
    EXPECT_EQ(callWith("TLS", server.certificate), "") << "the setting's case does not matter";

    // Each refusal with the text it must contain: another pinned certificate, an empty trust
    // setting (the system's authorities, which do not know a self-signed certificate), and a trust
    // file that does not exist.
    const std::vector<std::tuple<const char*, std::string, std::string>> refused = {
        {"another certificate pinned", stranger.certificate, "certificado do servidor recusado"},
        {"the system's authorities", "", "certificado do servidor recusado"},
        {"a missing trust file", (dir_ / "nenhum.crt").string(), "Conexão segura impossível"},
    };
    for (const auto& [why, trust, says] : refused) {
        const std::string error = callWith("tls", trust);
        EXPECT_NE(error.find(says), std::string::npos) << why << ": " << error;
    }
    serve(&otherName);
    const std::string error = callWith("tls", otherName.certificate);
    EXPECT_NE(error.find("certificado do servidor recusado"), std::string::npos)
        << "another host's name: " << error;
}

TEST_F(TlsFixture, PlainAndProtectedSidesNeverTalk) {
    const Certificate server = make("servidor", "IP:127.0.0.1");
    serve(&server);
    // Neither "nenhuma" nor "auto" may reach a TLS server on loopback; each must fail.
    EXPECT_NE(callWith("nenhuma", ""), "") << "a plain client of a TLS server";
    EXPECT_NE(callWith("auto", ""), "") << "loopback is plain by default";
    serve(nullptr);
    // A TLS client meeting a plain server fails with a message that names the host.
    const std::string error = callWith("tls", server.certificate);
    EXPECT_NE(error.find("Conexão segura com o servidor 127.0.0.1"), std::string::npos) << error;
    EXPECT_EQ(callWith("auto", ""), "") << "a plain server on loopback";
    // An unknown Criptografia mode is refused with a message that quotes it.
    EXPECT_NE(callWith("cifrada", "").find("Criptografia 'cifrada' desconhecida"), std::string::npos);
}

} // namespace
} // namespace cadernal
