// The client's pieces against the real school server over loopback, on the small fixture school.
#include "dataset/data_set.h"
#include "schoolserver/net/connection_credentials.h"
#include "schoolserver/net/tcp_server.h"
#include "server/remote/provider_link.h"
#include "server/remote/tsm_client.h"
#include "tests/support/live_school.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

using testing::Column;
using testing::P;

// The fixture school served on a free loopback port, with one client connection to it.
struct SchoolOverTheWire : ::testing::Test {
    testing::TestSchool db;
    std::unique_ptr<TcpServer> server;
    Connection CONEXAO_CLIENT;
    // Built from CONEXAO_CLIENT, which is declared before it and therefore constructed first.
    ProviderLink prvcon_ESCOLA{CONEXAO_CLIENT};

    void SetUp() override { serve(); }

    // Also used after a restart: the client connection is closed and pointed at the new server's
    // port, then logged in again.
    void serve() {
        ServerOptions options;
        options.port = 0;
        options.credentialCheck = [](const std::string& user, const std::string& password) {
            return ConnectionCredentials().accepts(user, password);
        };
        // Each connection gets a new session of the fixture school, so preparations stay per
        // connection.
        server = std::make_unique<TcpServer>(options, [this] { return db.school().newSession(); });
        server->start();
        CONEXAO_CLIENT.close();
        pointAndLogIn(CONEXAO_CLIENT);
    }

    // A connection to the server with the default credentials, logged in as the teacher.
    void pointAndLogIn(Connection& c, int teacher = 101) {
        point(c);
        // Logs the connection in as `teacher`, which defaults to 101.
        testing::LiveSchool::logIn(c, teacher);
    }
    // A connection to the server with that pair, not logged in.
    void point(Connection& c, const char* user = ConnectionCredentials::kDefaultUser,
               const char* password = ConnectionCredentials::kDefaultPassword) {
        c.setParam("Port", std::to_string(server->port()));
        c.setParam("DSAuthenticationUser", user);
        c.setParam("DSAuthenticationPassword", password);
    }

    // The client's prepared fetch: prepare, fetch the parameter list, set the given names, open.
    ResultSet preparedOpen(Connection& c, const std::function<void(TSMClient&)>& prepare,
                           const std::string& provider, const ParamList& set) {
        {
            TSMClient SC(c);
            // SC lives only for the preparation; the fetch goes through a separate ProviderLink on
            // the same connection.
            prepare(SC);
        }
        ProviderLink link(c);
        // Starts from the server's list so that each value is converted to the type the provider
        // declares; names in `set` that the provider does not declare are ignored, and undeclared
        // names keep the server's values.
        ParamList params = link.parameters(provider);
        for (const Param& wanted : set)
            for (Param& p : params)
                if (p.name == wanted.name)
                    p.value = wanted.value.convertedTo(p.type);
        return link.open(provider, params);
    }
};

// The five parameters shared by the presence fetches; the bimester travels as text ("1"), the
// identifiers as integers.
const ParamList kFive = P({{"pIDEMPRESA", Value(1)},
                           {"pIDEXERCICIO", Value(1)},
                           {"pIDTURMA", Value(10)},
                           {"pIDMATERIA", Value(1)},
                           {"pBIMESTRE", Value("1")}});

TEST_F(SchoolOverTheWire, ThePreparedFetchCostsThreeRoundTripsAndUsesThePreparedDate) {
    CONEXAO_CLIENT.open();
    const uint64_t before = CONEXAO_CLIENT.roundTrips();
    const ResultSet r = preparedOpen(
        CONEXAO_CLIENT,
        [](TSMClient& SC) {
            // Prepares with the date 2026-03-04; no date is among the parameters of the later
            // open, yet every row must carry this one.
            EXPECT_TRUE(SC.call<TSM::Cds_Dados_Presenca>(1, 1, 10, 1, "1", DateTime::fromDate(2026, 3, 4)));
        },
        "Dsp_Presenca", kFive);
    // Three round trips on an already open connection: the preparation call, the parameter list,
    // and the open.
    EXPECT_EQ(CONEXAO_CLIENT.roundTrips() - before, 3u);
    EXPECT_EQ(r.rows.size(), 3u);
    for (const Row& row : r.rows)
        EXPECT_EQ(row[Column(r, "DATAAULA")].asDateTime(), DateTime::fromDate(2026, 3, 4));
}

TEST_F(SchoolOverTheWire, AConnectionNeverSeesAnothersPreparation) {
    Connection other;
    // A second connection, logged in as teacher 102 instead of 101.
    pointAndLogIn(other, 102);
    // Prepared on both before either opens: each open takes its own connection's preparation.
    {
        TSMClient mineSC(CONEXAO_CLIENT), theirsSC(other);
        mineSC.call<TSM::Cds_Dados_ProfessorLogadoporProf>(101);
        theirsSC.call<TSM::Cds_Dados_ProfessorLogadoporProf>(102);
    }
    // Both were prepared before either opened, so each result must carry its own teacher's id.
    const ResultSet mine = prvcon_ESCOLA.open("Dsp_ProfessorLogadoporProf", {});
    const ResultSet theirs = ProviderLink(other).open("Dsp_ProfessorLogadoporProf", {});
    ASSERT_EQ(mine.rows.size(), 1u);
    ASSERT_EQ(theirs.rows.size(), 1u);
    EXPECT_EQ(mine.rows[0][Column(mine, "ID_PESSOA")], Value(101));
    EXPECT_EQ(theirs.rows[0][Column(theirs, "ID_PESSOA")], Value(102));
    {
        TSMClient SC(other);
        SC.call<TSM::Cds_Dados_ProfessorLogado>(1);
    }
    try {
        // Only `other` prepared Dsp_ProfessorLogado; on CONEXAO_CLIENT the provider answers
        // ENotPrepared instead of using another connection's preparation.
        prvcon_ESCOLA.open("Dsp_ProfessorLogado", {});
        FAIL() << "opened another connection's preparation";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.errorClass(), "ENotPrepared");
    }
    const ResultSet stamped = ProviderLink(other).open("Dsp_ProfessorLogado", {});
    ASSERT_EQ(stamped.rows.size(), 1u);
    EXPECT_EQ(stamped.rows[0][Column(stamped, "ID_PESSOA")], Value(102))
        << "the other connection's own stamp";
}

TEST_F(SchoolOverTheWire, ADeltaInsertsModifiesAndDeletesInOneRoundTrip) {
    CONEXAO_CLIENT.open();
    const int32_t id = 100; // above the fixture's presence ids
    const DateTime lesson = DateTime::fromDate(2026, 3, 9);
    const NamedValues inserted = {
        {"ID", Value(id)},        {"ID_EMPRESA", Value(1)}, {"ID_EXERCICIO", Value(1)},
        {"ID_TURMA", Value(10)},  {"ID_MATERIA", Value(1)}, {"ID_ALUNO", Value(2)},
        {"CHAMADA", Value("02")}, {"BIMESTRE", Value("1")}, {"DATAAULA", Value(lesson)},
        {"PRESENTE", Value(0)},   {"FECHADO", Value(0)},    {"LANCADO", Value(0)},
        {"GERMINADA", Value(1)},  {"STATUS", Value(0)}};
    // One insert, one modify of ID 2 from PRESENTE 0 to 2 (with its old values beside it), and one
    // delete of ID 3, all sent as a single apply.
    const Delta delta{{
        {DeltaRow::Kind::Insert, inserted, {}},
        {DeltaRow::Kind::Modify, {{"PRESENTE", Value(2)}}, {{"ID", Value(2)}, {"PRESENTE", Value(0)}}},
        {DeltaRow::Kind::Delete, {}, {{"ID", Value(3)}}},
    }};
    const uint64_t before = CONEXAO_CLIENT.roundTrips();
    const std::vector<ApplyError> errors = prvcon_ESCOLA.applyUpdates("Dsp_Presenca", delta, 0);
    EXPECT_TRUE(errors.empty()) << errors.front().message;
    // The connection was opened beforehand, so the whole delta costs one round trip.
    EXPECT_EQ(CONEXAO_CLIENT.roundTrips() - before, 1u);

    ParamList term = kFive;
    // Adds pDATAAULA with an empty value to the five shared parameters for this fetch.
    term.push_back({"pDATAAULA", ValueType::DateTime, Value()});
    const ResultSet r = prvcon_ESCOLA.open("Dsp_Presenca", term);
    // Rows indexed by ID; the pointers point into `r.rows` and are valid only while `r` lives.
    std::map<int32_t, const Row*> byId;
    for (const Row& row : r.rows)
        byId[row[Column(r, "ID")].asInteger()] = &row;
    ASSERT_TRUE(byId.count(id));
    EXPECT_EQ((*byId[id])[Column(r, "DATAAULA")].asDateTime(), lesson);
    ASSERT_TRUE(byId.count(2));
    EXPECT_EQ((*byId[2])[Column(r, "PRESENTE")], Value(2));
    // ID 3 is absent from the fetch, which shows the delete was applied.
    EXPECT_FALSE(byId.count(3));
}

TEST_F(SchoolOverTheWire, ARemoteDataSetFetchesEditsAndAppliesThroughTheProviderLink) {
    // Closes the data set, clears its parameters, prepares the date 2026-03-02, fetches the
    // declared list, sets the five shared values and opens; the second data set repeats this to
    // read back what was applied.
    const auto fetch = [this](DataSet& Cds_Presenca) {
        Cds_Presenca.close();
        Cds_Presenca.clearParams();
        {
            TSMClient SC(CONEXAO_CLIENT);
            SC.call<TSM::Cds_Dados_Presenca>(1, 1, 10, 1, "1", DateTime::fromDate(2026, 3, 2));
        }
        Cds_Presenca.fetchParams();
        for (const Param& p : kFive)
            Cds_Presenca.paramByName(p.name).value = p.value;
        // Declared a date by the provider, set with a date-time as the program does.
        if (Param* date = Cds_Presenca.params().findParam("pDATAAULA"))
            date->value = Value(DateTime::fromDate(2026, 3, 2));
        Cds_Presenca.open();
    };
    DataSet Cds_Presenca("Cds_Presenca");
    Cds_Presenca.setProvider(&prvcon_ESCOLA, "Dsp_Presenca");
    fetch(Cds_Presenca);
    ASSERT_EQ(Cds_Presenca.recordCount(), 8);
    const int32_t id = Cds_Presenca.FieldByName("ID").asInteger();
    const int32_t present = Cds_Presenca.FieldByName("PRESENTE").asInteger();
    Cds_Presenca.edit();
    // The new value always differs from the old one: 1 becomes 0, any other value becomes 1.
    Cds_Presenca.FieldByName("PRESENTE").setValue(Value(present == 1 ? 0 : 1));
    Cds_Presenca.post();
    const uint64_t before = CONEXAO_CLIENT.roundTrips();
    // Only the edited row is sent, in one round trip, and it must report no failures.
    EXPECT_EQ(Cds_Presenca.applyUpdates(0), 0);
    EXPECT_EQ(CONEXAO_CLIENT.roundTrips() - before, 1u);

    DataSet again("Cds_Presenca");
    again.setProvider(&prvcon_ESCOLA, "Dsp_Presenca");
    fetch(again);
    // A data set fetched anew finds the toggled value, so the change reached the database and was
    // not only held in the first data set.
    ASSERT_TRUE(again.locate("ID", {Value(id)}));
    EXPECT_EQ(again.FieldByName("PRESENTE").asInteger(), present == 1 ? 0 : 1);
}

TEST_F(SchoolOverTheWire, GeradordeIDNeverRepeatsAcrossAServerRestart) {
    std::set<int32_t> seen;
    {
        TSMClient SC(CONEXAO_CLIENT);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(seen.insert(SC.call<TSM::GeradordeID>("CE_NOTAS")).second);
    }
    server->stop();
    // Between the two batches the server stops and the database reopens; none of the six ids may
    // repeat, so the generator's state survives the restart.
    db.reopen();
    serve();
    // serve() closed and logged in CONEXAO_CLIENT again, so a new proxy is built for the new
    // session.
    TSMClient SC(CONEXAO_CLIENT);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(seen.insert(SC.call<TSM::GeradordeID>("CE_NOTAS")).second);
}

TEST_F(SchoolOverTheWire, RefusalsArriveAsServerErrorsAndTheConnectionStays) {
    TSMClient SC(CONEXAO_CLIENT);
    Request unknownMethod;
    unknownMethod.kind = RequestKind::CallMethod;
    unknownMethod.name = "TSM.Metodo_Inexistente";
    Request wrongType = unknownMethod;
    wrongType.name = "TSM.GeradordeID";
    // A raw Request skips TSMClient's compile-time checks, so an integer can reach GeradordeID
    // where it expects text; the server must refuse it.
    wrongType.args = {Value(5)};
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"unknown provider", [&] { prvcon_ESCOLA.open("Dsp_Inexistente", {}); }},
        {"unknown method", [&] { CONEXAO_CLIENT.execute(unknownMethod); }},
        {"argument of the wrong type", [&] { CONEXAO_CLIENT.execute(wrongType); }},
        {"parameter of the wrong type",
         [&] {
             // Text values for parameters of Dsp_Exercicio, reported by the server as the wrong
             // type.
             prvcon_ESCOLA.open("Dsp_Exercicio", {{"pIDEMPRESA", ValueType::Text, Value("um")},
                                                  {"pANO", ValueType::Text, Value("2026")}});
         }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        try {
            call();
            ADD_FAILURE() << "accepted";
        } catch (const ServerError& e) {
            EXPECT_FALSE(e.errorClass().empty());
            EXPECT_FALSE(std::string(e.what()).empty());
        }
        // After each refusal the link must still be open.
        EXPECT_TRUE(CONEXAO_CLIENT.connected());
    }
    // After all four refusals the session still works, and it reverses the text character by
    // character, not byte by byte.
    EXPECT_EQ(SC.call<TSM::ReverseString>("ação"), "oãça");
}

TEST_F(SchoolOverTheWire, AWrongConnectionPairIsRefusedBeforeAnySession) {
    const std::vector<std::pair<const char*, const char*>> pairs = {
        {"intruso", ConnectionCredentials::kDefaultPassword},
        {ConnectionCredentials::kDefaultUser, "errada"},
        {"", ""},
    };
    for (const auto& [user, password] : pairs) {
        SCOPED_TRACE(user);
        Connection c;
        point(c, user, password);
        try {
            c.open();
            ADD_FAILURE() << "accepted";
        } catch (const ServerError& e) {
            EXPECT_EQ(e.errorClass(), "EAuthError");
            // The wrong user and the wrong password get the same message, so neither is singled
            // out.
            EXPECT_STREQ(e.what(), "Usuário ou senha de conexão inválidos.");
        }
    }
}

TEST_F(SchoolOverTheWire, AConnectionWithoutThePasswordCheckCannotOpenMarksOrAttendance) {
    Connection c;
    // Only the default connection pair and no teacher login; the marks and attendance providers
    // refuse it with EAccessError.
    point(c);
    for (const char* provider : {"Dsp_NotasAvaliacao", "Dsp_Presenca"}) {
        try {
            ProviderLink(c).open(provider, kFive);
            ADD_FAILURE() << provider << " opened";
        } catch (const ServerError& e) {
            EXPECT_EQ(e.errorClass(), "EAccessError") << e.what();
        }
    }
}

} // namespace
} // namespace cadernal
