/*
 * Tests Dispatcher, which turns a decoded Request into a Reply for one connection, against
 * TestService sessions that record themselves in a shared ServiceLog. The fixture gives the
 * dispatcher a session factory and a credential check. Its helpers build an opening request with
 * id 1 and a method call with id 2, so each reply can be matched to what was sent. The first test
 * shows that nothing but an accepted opening is served before a session exists, so tests that
 * serve calls open one first. The tests check reply kinds, returned ids, error classes and
 * messages, that failures leave the session usable, and that raw bytes through handlePayload still
 * yield an encoded reply.
 */
#include "schoolserver/net/dispatcher.h"
#include "test_service.h"
#include "wire/message_codec.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

// A dispatcher over TestService sessions, with a connection check that accepts only "cadernal".
struct DispatcherFixture : ::testing::Test {
    // Shared by the fixture and every TestService the factory builds, so tests can read the
    // session count and the last method name from it.
    std::shared_ptr<test::ServiceLog> log = std::make_shared<test::ServiceLog>();
    // The first lambda makes a new TestService each time a session opens. The second accepts the
    // user "cadernal" whatever password comes with it.
    Dispatcher dispatcher{
        [this](const std::string&, const std::string&) { return std::make_unique<test::TestService>(log); },
        [](const std::string& user, const std::string&) { return user == "cadernal"; }};

    // With its defaults this builds an opening the dispatcher accepts. Tests change one argument
    // at a time to build each refused case.
    static Request opening(uint32_t version = ProtocolVersion, std::string context = DatasnapContext,
                           std::string user = "cadernal") {
        Request r = Request::openSession(std::move(user), "x", std::move(context), version);
        r.id = 1;
        return r;
    }
    // The name has the form "Class.Method". Only "TSM" is served, as the "other server class"
    // cases show.
    static Request call(std::string name, std::vector<Value> args = {}) {
        Request r;
        r.kind = RequestKind::CallMethod;
        r.id = 2;
        r.name = std::move(name);
        r.args = std::move(args);
        return r;
    }
};

TEST_F(DispatcherFixture, RefusesEverythingUntilASessionOpensWithTheRightVersionContextAndUser) {
    // Even a well-formed method call is refused while no session is open.
    EXPECT_EQ(dispatcher.handle(call("TSM.Echo")).errorClass, "ESessionError");
    // Each entry differs from the accepted opening in one field. A version one too high or a
    // context other than the expected one gives ProtocolErrorClass, and an unknown user gives
    // EAuthError.
    const std::vector<std::pair<Request, const char*>> refused = {
        {opening(ProtocolVersion + 1), ProtocolErrorClass},
        {opening(ProtocolVersion, "outro/"), ProtocolErrorClass},
        {opening(ProtocolVersion, DatasnapContext, "intruso"), "EAuthError"},
    };
    for (const auto& [request, errorClass] : refused) {
        const Reply r = dispatcher.handle(request);
        EXPECT_EQ(r.kind, ReplyKind::Error);
        EXPECT_EQ(r.errorClass, errorClass);
        // The refusal still returns the opening's id 1.
        EXPECT_EQ(r.id, 1u);
    }
    // No refusal may leave a session half open or call the factory, so the log still counts zero
    // sessions.
    EXPECT_FALSE(dispatcher.sessionOpen());
    EXPECT_EQ(log->sessions, 0);

    const Reply ok = dispatcher.handle(opening());
    EXPECT_EQ(ok.kind, ReplyKind::Session);
    EXPECT_EQ(ok.version, ProtocolVersion);
    EXPECT_EQ(log->sessions, 1);
    // A second opening on a session that is already open is refused rather than starting a new
    // session.
    EXPECT_EQ(dispatcher.handle(opening()).errorClass, "ESessionError");
}

TEST_F(DispatcherFixture, ServesProvidersAndMethodsOfClassTSM) {
    dispatcher.handle(opening());
    // Echo returns its arguments unchanged, and the empty text must come back as an empty text.
    // The log records only the method part of "TSM.Echo".
    const Reply echoed = dispatcher.handle(call("TSM.Echo", {Value(5), Value("")}));
    EXPECT_EQ(echoed.kind, ReplyKind::Results);
    EXPECT_EQ(echoed.id, 2u);
    EXPECT_EQ(echoed.values, (std::vector<Value>{Value(5), Value("")}));
    EXPECT_EQ(log->lastName, "Echo");

    Request open;
    open.kind = RequestKind::OpenProvider;
    open.id = 3;
    open.name = "TSM.Dsp_Rows";
    // pCOUNT sets how many rows the provider yields, so 3 here must give three rows.
    open.params = {{"pCOUNT", ValueType::Integer, Value(3)}};
    const Reply rows = dispatcher.handle(open);
    EXPECT_EQ(rows.kind, ReplyKind::ResultSet);
    EXPECT_EQ(rows.result.rows.size(), 3u);

    Request params;
    params.kind = RequestKind::GetParams;
    params.name = "TSM.Dsp_Rows";
    // The provider declares two parameters, although only pCOUNT was sent when it was opened
    // above.
    EXPECT_EQ(dispatcher.handle(params).params.size(), 2u);
}

TEST_F(DispatcherFixture, TurnsEveryFailureIntoAnErrorReplyWithClassAndMessage) {
    dispatcher.handle(opening());
    Request unknownProvider;
    unknownProvider.kind = RequestKind::OpenProvider;
    unknownProvider.id = 4;
    unknownProvider.name = "TSM.Dsp_Nada";
    // Each case holds a label, a request, the expected class and a substring the message must
    // contain. A service error keeps its own class and text. An unknown provider or class gives
    // ENotFound naming what was missing. An internal failure gives EServerError with a generic
    // text.
    const std::vector<std::tuple<const char*, Request, const char*, const char*>> cases = {
        {"service error", call("TSM.Fail"), "EDatabaseError", "Falha simulada"},
        {"unknown provider", unknownProvider, "ENotFound", "Dsp_Nada"},
        {"other server class", call("XYZ.Echo"), "ENotFound", "XYZ.Echo"},
        {"internal failure", call("TSM.Crash"), "EServerError", "Erro interno"},
    };
    for (const auto& [name, request, errorClass, mentions] : cases) {
        SCOPED_TRACE(name);
        const Reply r = dispatcher.handle(request);
        EXPECT_EQ(r.kind, ReplyKind::Error);
        // Each error carries its own request's id: 4 for the provider, 2 for the calls.
        EXPECT_EQ(r.id, request.id);
        EXPECT_EQ(r.errorClass, errorClass);
        EXPECT_NE(r.message.find(mentions), std::string::npos) << r.message;
        // None of these replies may contain the text "detalhe interno".
        EXPECT_EQ(r.message.find("detalhe interno"), std::string::npos);
    }
    // The session goes on after failures.
    EXPECT_EQ(dispatcher.handle(call("TSM.Echo", {Value(1)})).kind, ReplyKind::Results);
}

TEST_F(DispatcherFixture, AResumeTokenOpensTheSessionAndTheReplySaysWhetherTheLoginGoesOn) {
    // The "valido" token must come back with resumed true and "vencido" with false. In both cases
    // the session opens.
    for (const auto& [token, resumed] : {std::pair{"valido", true}, {"vencido", false}}) {
        // A fresh dispatcher is needed for each token, because an open dispatcher refuses a second
        // opening.
        Dispatcher d{[this](const std::string&, const std::string&) {
            return std::make_unique<test::TestService>(log);
        }};
        Request open = opening();
        open.resumeToken = token;
        const Reply r = d.handle(open);
        EXPECT_EQ(r.kind, ReplyKind::Session) << token;
        EXPECT_EQ(r.resumed, resumed) << token;
        EXPECT_TRUE(d.sessionOpen()) << token;
    }
}

// The steps go through the same serving as single requests; the first that fails, a refused row
// included, names itself and ends the action.
TEST_F(DispatcherFixture, AnActionAnswersEveryStepOrTheOneThatFailed) {
    dispatcher.handle(opening());
    Request rows;
    rows.kind = RequestKind::OpenProvider;
    rows.name = "TSM.Dsp_Rows";
    rows.params = {{"pCOUNT", ValueType::Integer, Value(2)}};
    Request deletion;
    deletion.kind = RequestKind::ApplyDelta;
    deletion.name = "TSM.Dsp_Rows";
    deletion.maxErrors = -1; // tolerated alone, never inside an action
    // This deletes the row whose original ID is 1. In the "refused row" case this step is expected
    // to fail with EUpdateError.
    deletion.delta.rows = {{DeltaRow::Kind::Delete, {}, {{"ID", Value(1)}}}};
    // This wraps the steps in one Action with id 9. The steps keep their own ids, and rows and
    // deletion never set one.
    const auto action = [](std::vector<Request> steps) {
        Request r;
        r.kind = RequestKind::Action;
        r.id = 9;
        r.steps = std::move(steps);
        return r;
    };

    // The reply holds one entry for each step, in order: the echoed 7, then the two rows asked for
    // by pCOUNT.
    const Reply done = dispatcher.handle(action({call("TSM.Echo", {Value(7)}), rows}));
    ASSERT_EQ(done.kind, ReplyKind::ActionDone) << done.message;
    EXPECT_EQ(done.id, 9u);
    ASSERT_EQ(done.steps.size(), 2u);
    EXPECT_EQ(done.steps[0].values, std::vector<Value>{Value(7)});
    EXPECT_EQ(done.steps[1].result.rows.size(), 2u);

    // failedStep is the zero-based index of the first step that fails. For the refused row it is
    // 1, the deletion, and the Echo after it is never reached. For the failing method it is 0, and
    // for the other class it is 2, after two good steps.
    const std::vector<std::tuple<const char*, std::vector<Request>, int, const char*, const char*>> cases = {
        {"refused row", {rows, deletion, call("TSM.Echo")}, 1, "EUpdateError", "Registro não encontrado"},
        {"failing method", {call("TSM.Fail"), rows}, 0, "EDatabaseError", "Falha simulada"},
        {"other server class", {rows, rows, call("XYZ.Echo")}, 2, "ENotFound", "XYZ.Echo"},
    };
    for (const auto& [name, steps, failedStep, errorClass, mentions] : cases) {
        SCOPED_TRACE(name);
        const Reply r = dispatcher.handle(action(steps));
        EXPECT_EQ(r.kind, ReplyKind::Error);
        // The error carries the action's id 9, not an id from the failing step.
        EXPECT_EQ(r.id, 9u);
        EXPECT_EQ(r.failedStep, failedStep);
        EXPECT_EQ(r.errorClass, errorClass);
        EXPECT_NE(r.message.find(mentions), std::string::npos) << r.message;
    }
    EXPECT_EQ(dispatcher.handle(call("TSM.Fail")).failedStep, -1) << "a single request names no step";
}

TEST_F(DispatcherFixture, AnUnreadablePayloadGetsAProtocolErrorReply) {
    Reply r;
    std::string error;
    // handlePayload takes raw bytes and returns an encoded reply. Bytes that do not decode into a
    // request still produce a decodable Error reply.
    ASSERT_TRUE(message_codec::decode(dispatcher.handlePayload("\x82\x05"), r, error)) << error;
    EXPECT_EQ(r.kind, ReplyKind::Error);
    EXPECT_EQ(r.errorClass, ProtocolErrorClass);
}

} // namespace
} // namespace cadernal
