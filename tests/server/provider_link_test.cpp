/*
 * Exercises ProviderLink on RemoteFixture: reading the parameter list a provider announces,
 * opening a provider with typed parameters in a single round trip, applying a delta and getting
 * back the rows that failed, and the ServerError raised for an unknown provider. The TestService
 * log records what reached the server, so each test compares the client's request with what was
 * received.
 */
#include "remote_fixture.h"
#include "server/remote/provider_link.h"

namespace cadernal {
namespace {

using test::RemoteFixture;

TEST_F(RemoteFixture, OpensAProviderWithTypedParamsInOneRoundTrip) {
    ProviderLink prvcon_ESCOLA(connection);
    EXPECT_EQ(prvcon_ESCOLA.serverClassName(), "TSM");
    // Asks the server for the provider's declared parameters with their names and types; this also
    // opens the connection.
    const ParamList announced = prvcon_ESCOLA.parameters("Dsp_Rows");
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0].name, "pCOUNT");
    EXPECT_EQ(announced[0].type, ValueType::Integer);

    const uint64_t before = connection.roundTrips();
    const ParamList params = {{"pCOUNT", ValueType::Integer, Value(45)},
                              {"pNOME", ValueType::Text, Value("")}};
    const ResultSet rs = prvcon_ESCOLA.open("Dsp_Rows", params);
    // The connection is already open, so opening with parameters costs exactly one round trip, and
    // the parameters arrive unchanged.
    EXPECT_EQ(connection.roundTrips() - before, 1u);
    EXPECT_EQ(log->lastName, "Dsp_Rows");
    EXPECT_EQ(log->lastParams, params);
    ASSERT_EQ(rs.fields.size(), 4u);
    EXPECT_EQ(rs.fields[0].name, "ID");
    EXPECT_TRUE(rs.fields[0].key);
    ASSERT_EQ(rs.rows.size(), 45u);
    // Row 44 is the 45th of the 45 rows asked for through pCOUNT; its third column holds 45 × 2500
    // = 112500 currency units.
    EXPECT_EQ(rs.rows[44][2], Value(Currency::fromUnits(45 * 2500)));
    EXPECT_EQ(rs.rows[0][3].type(), ValueType::DateTime);
}

TEST_F(RemoteFixture, AppliesADeltaAndAnswersTheRowsThatFailed) {
    ProviderLink prvcon_ESCOLA(connection);
    Delta delta;
    delta.rows = {
        {DeltaRow::Kind::Insert, {{"ID", Value(10)}, {"NOME", Value("NOVO")}}, {}},
        {DeltaRow::Kind::Modify, {{"NOME", Value()}}, {{"ID", Value(11)}, {"NOME", Value("VELHO")}}},
        {DeltaRow::Kind::Delete, {}, {{"ID", Value(12)}}}};
    const uint64_t before = connection.roundTrips();
    const auto errors = prvcon_ESCOLA.applyUpdates("Dsp_Rows", delta, 0);
    // Nothing had opened the connection before, so the apply pays for the session opening too.
    EXPECT_EQ(connection.roundTrips() - before, 2u); // the session opening, then the apply
    EXPECT_EQ(log->lastDelta.rows, delta.rows);
    EXPECT_EQ(log->lastMaxErrors, 0);
    // The service answers one failed row, by its position in the delta, with its message; the
    // other rows count as applied.
    EXPECT_EQ(errors, (std::vector<ApplyError>{{2, "Registro não encontrado"}}));
}

TEST_F(RemoteFixture, AnUnknownProviderRaisesTheServersError) {
    ProviderLink prvcon_ESCOLA(connection);
    try {
        prvcon_ESCOLA.open("Dsp_Inexistente", {});
        FAIL() << "opened";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.errorClass(), "ENotFound");
        EXPECT_NE(std::string(e.what()).find("Dsp_Inexistente"), std::string::npos);
    }
}

} // namespace
} // namespace cadernal
