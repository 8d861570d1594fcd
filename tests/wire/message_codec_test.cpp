/*
 * Tests message_codec, which encodes Request and Reply values into payloads and decodes them back,
 * returning false with an error text on failure, optionally under WireLimits. The round-trip
 * helpers encode and then decode, so most tests compare the decoded fields with those that were
 * sent. Malformed inputs that encode never produces are written item by item with CborWriter.
 * These cases check that decode fails, that it keeps whatever id it had read, and that the error
 * text names the faulty part. Further tests cover actions and their limits, repeated delta fields,
 * parameter type coercion, row width and row count.
 */
#include "wire/cbor_writer.h"
#include "wire/message_codec.h"

#include <gtest/gtest.h>

#include <functional>

namespace cadernal {
namespace {

// The helper uses EXPECT rather than ASSERT, so a failed decode is reported and the caller can
// still compare whatever fields were filled.
Request requestRoundTrip(const Request& r) {
    Request back;
    std::string error;
    EXPECT_TRUE(message_codec::decode(message_codec::encode(r), back, error)) << error;
    return back;
}

Reply replyRoundTrip(const Reply& r) {
    Reply back;
    std::string error;
    EXPECT_TRUE(message_codec::decode(message_codec::encode(r), back, error)) << error;
    return back;
}

TEST(MessageCodec, RequestsOfEveryKindRoundTrip) {
    // With only a user and password, openSession fills in ProtocolVersion and the "datasnap/"
    // context, which the checks below expect back.
    Request open = Request::openSession("usuario", "s3nh@");
    open.id = 1;
    const Request o = requestRoundTrip(open);
    EXPECT_EQ(o.kind, RequestKind::OpenSession);
    EXPECT_EQ(o.version, ProtocolVersion);
    EXPECT_EQ(o.context, "datasnap/");
    EXPECT_EQ(o.user, "usuario");
    EXPECT_EQ(o.password, "s3nh@");

    Request provider;
    provider.kind = RequestKind::OpenProvider;
    provider.id = 42;
    provider.name = "TSM.Dsp_Presenca";
    // Each parameter carries its name, declared type and value. The list includes an empty text
    // and a date.
    provider.params = {{"pIDTURMA", ValueType::Integer, Value(7)},
                       {"pBIMESTRE", ValueType::Text, Value("")},
                       {"pDATAAULA", ValueType::DateTime, Value(DateTime::fromDate(2026, 4, 1))}};
    const Request p = requestRoundTrip(provider);
    EXPECT_EQ(p.id, 42u);
    EXPECT_EQ(p.name, provider.name);
    EXPECT_EQ(p.params, provider.params);

    Request apply;
    apply.kind = RequestKind::ApplyDelta;
    apply.id = 43;
    apply.name = "TSM.Dsp_Notas";
    // -1 is the lowest value maxErrors may take. The "max errors below -1" case shows that -2 is
    // refused.
    apply.maxErrors = -1;
    // Each row is a kind, its new values and its original values. Insert has only values, Delete
    // only originals, and Modify both, including a null value and a zero Currency. Currency units
    // are ten-thousandths, as the coercion test turns integer 7 into fromUnits(70000), so 75000
    // here is 7.5.
    apply.delta.rows = {
        {DeltaRow::Kind::Insert, {{"ID", Value(1)}, {"PONTOS", Value(Currency::fromUnits(75000))}}, {}},
        {DeltaRow::Kind::Modify, {{"PONTOS", Value()}}, {{"ID", Value(2)}, {"PONTOS", Value(Currency())}}},
        {DeltaRow::Kind::Delete, {}, {{"ID", Value(3)}}},
    };
    const Request a = requestRoundTrip(apply);
    EXPECT_EQ(a.maxErrors, -1);
    EXPECT_EQ(a.delta.rows, apply.delta.rows);

    Request call;
    call.kind = RequestKind::CallMethod;
    // The largest int64 id must come back unchanged, so ids are not narrowed on the wire.
    call.id = std::numeric_limits<int64_t>::max();
    call.name = "TSM.Grava_LancadoPresenca";
    // The arguments mix integers, an empty text, a time-only value and a null, and each must keep
    // its kind.
    call.args = {Value(1), Value(2026), Value(""), Value::time(DateTime::fromTime(7, 30, 0)), Value()};
    const Request c = requestRoundTrip(call);
    EXPECT_EQ(c.id, call.id);
    EXPECT_EQ(c.args, call.args);

    Request params;
    params.kind = RequestKind::GetParams;
    params.name = "TSM.Dsp_Conteudo";
    EXPECT_EQ(requestRoundTrip(params).name, params.name);
}

TEST(MessageCodec, RepliesOfEveryKindRoundTrip) {
    const Reply e =
        replyRoundTrip(Reply::error(9, "EDatabaseError", "Registro já alterado por outro usuário"));
    EXPECT_EQ(e.kind, ReplyKind::Error);
    EXPECT_EQ(e.id, 9u);
    EXPECT_EQ(e.errorClass, "EDatabaseError");
    EXPECT_EQ(e.message, "Registro já alterado por outro usuário");

    Reply rs;
    rs.kind = ReplyKind::ResultSet;
    rs.id = 10;
    // The two field descriptors set different numbers of members. Both must compare equal after
    // the round trip, defaulted members included.
    rs.result.fields = {{"ID", ValueType::Integer, 0, true, false, true}, {"NOME", ValueType::Text, 100}};
    rs.result.rows = {{Value(1), Value("ANA")}, {Value(2), Value()}};
    const Reply r = replyRoundTrip(rs);
    EXPECT_EQ(r.result.fields, rs.result.fields);
    EXPECT_EQ(r.result.rows, rs.result.rows);

    Reply applied;
    applied.kind = ReplyKind::Applied;
    applied.errors = {{2, "Registro não encontrado"}};
    EXPECT_EQ(replyRoundTrip(applied).errors, applied.errors);

    Reply results;
    results.kind = ReplyKind::Results;
    results.values = {Value(false)};
    EXPECT_EQ(replyRoundTrip(results).values, results.values);

    Reply params;
    params.kind = ReplyKind::Params;
    params.params = {{"pIDTURMA", ValueType::Integer, {}}};
    EXPECT_EQ(replyRoundTrip(params).params, params.params);
}

// Builds a payload item by item, for the malformed cases.
std::string payload(const std::function<void(CborWriter&)>& build) {
    // take() hands back the bytes written so far.
    CborWriter w;
    build(w);
    return w.take();
}

TEST(MessageCodec, MalformedRequestsAreRefusedWithTheirIdKept) {
    struct Case {
        const char* name;
        std::string bytes;
        uint64_t id;          // the id the decoder should still report
        const char* mentions; // part of the message
    };
    // Each payload is an array whose second item is the id, as the expected ids show. Where decode
    // cannot get a usable id, through bad bytes, trailing data, a non-array or a negative id, it
    // must report 0. From "unknown kind" on, the id is read before the fault and must be kept.
    const std::vector<Case> cases = {
        {"not cbor", "\xff\x00", 0, "malformada"},
        {"trailing bytes", payload([](CborWriter& w) {
             // The header announces three items, but four are written. The extra null trails the
             // array and makes the whole payload malformed, and the id 5 already written is not
             // reported.
             w.arrayHeader(3);
             w.integer(2);
             w.integer(5);
             w.text("TSM.X");
             w.null();
         }),
         0, "malformada"},
        {"not an array", payload([](CborWriter& w) { w.text("oi"); }), 0, "tipo"},
        {"negative id", payload([](CborWriter& w) {
             w.arrayHeader(3);
             w.integer(2);
             // A negative id is refused, and the reported id stays 0.
             w.integer(-1);
             w.text("TSM.X");
         }),
         0, "identificador"},
        {"unknown kind", payload([](CborWriter& w) {
             w.arrayHeader(2);
             w.integer(77);
             w.integer(5);
         }),
         5, "desconhecido"},
        {"missing member", payload([](CborWriter& w) {
             // The array ends right after the id, so members the kind requires are missing.
             w.arrayHeader(2);
             w.integer(2);
             w.integer(6);
         }),
         6, "itens"},
        {"provider name not text", payload([](CborWriter& w) {
             w.arrayHeader(3);
             w.integer(2);
             w.integer(7);
             w.integer(1);
         }),
         7, "provedor"},
        {"parameter of the wrong type", payload([](CborWriter& w) {
             w.arrayHeader(4);
             w.integer(3);
             w.integer(8);
             w.text("TSM.Dsp_Presenca");
             // The parameter is a triple of name, type number and value. The value is text where
             // Integer was declared, so the error must name "pIDTURMA".
             w.arrayHeader(1);
             w.arrayHeader(3);
             w.text("pIDTURMA");
             w.integer(static_cast<int>(ValueType::Integer));
             w.text("sete");
         }),
         8, "pIDTURMA"},
        {"unknown value type", payload([](CborWriter& w) {
             w.arrayHeader(4);
             w.integer(3);
             w.integer(9);
             w.text("TSM.Dsp_Presenca");
             w.arrayHeader(1);
             w.arrayHeader(3);
             w.text("pX");
             // 99 names no ValueType.
             w.integer(99);
             w.null();
         }),
         9, "tipo"},
        {"delta kind out of range", payload([](CborWriter& w) {
             w.arrayHeader(5);
             w.integer(4);
             w.integer(10);
             w.text("TSM.Dsp_Notas");
             w.integer(0);
             w.arrayHeader(1);
             w.arrayHeader(3);
             // The row kind 3 is out of range. The two empty arrays fill the rest of the row, so
             // only the kind is wrong.
             w.integer(3);
             w.arrayHeader(0);
             w.arrayHeader(0);
         }),
         10, "alteração"},
        {"max errors below -1", payload([](CborWriter& w) {
             w.arrayHeader(5);
             w.integer(4);
             w.integer(11);
             w.text("TSM.Dsp_Notas");
             // This is one below the lowest accepted maxErrors, -1.
             w.integer(-2);
             w.arrayHeader(0);
         }),
         11, "erros"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Request r;
        std::string error;
        EXPECT_FALSE(message_codec::decode(c.bytes, r, error));
        EXPECT_EQ(r.id, c.id);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(MessageCodec, AnActionCarriesItsStepsAndItsReplyEachStepsResult) {
    Request open = Request::openSession("usuario", "senha");
    // The resume token must survive the round trip of an opening.
    open.resumeToken = "c0ffee";
    EXPECT_EQ(requestRoundTrip(open).resumeToken, "c0ffee");

    Request apply;
    apply.kind = RequestKind::ApplyDelta;
    apply.name = "TSM.Dsp_Presenca";
    apply.delta.rows = {{DeltaRow::Kind::Insert, {{"ID", Value(-1)}, {"PRESENTE", Value(1)}}, {}}};
    Request call;
    call.kind = RequestKind::CallMethod;
    call.name = "TSM.Grava_LancadoPresenca";
    call.args = {Value(1), Value(2)};
    Request action;
    action.kind = RequestKind::Action;
    action.id = 5;
    action.actionId = "3f2a9c";
    // Each step keeps its own kind and payload inside the action, and the action's actionId
    // travels with it.
    action.steps = {apply, call};
    const Request a = requestRoundTrip(action);
    EXPECT_EQ(a.actionId, "3f2a9c");
    ASSERT_EQ(a.steps.size(), 2u);
    EXPECT_EQ(a.steps[0].kind, RequestKind::ApplyDelta);
    EXPECT_EQ(a.steps[0].delta.rows, apply.delta.rows);
    EXPECT_EQ(a.steps[1].args, call.args);

    Reply applied;
    applied.kind = ReplyKind::Applied;
    applied.keys = {{-1, 501}, {-2, 502}};
    Reply results;
    results.kind = ReplyKind::Results;
    results.values = {Value(true)};
    Reply done;
    done.kind = ReplyKind::ActionDone;
    done.id = 5;
    // The done reply nests one full Reply for each step, with the replayed flag alongside them.
    done.steps = {applied, results};
    done.replayed = true;
    const Reply d = replyRoundTrip(done);
    ASSERT_EQ(d.steps.size(), 2u);
    EXPECT_EQ(d.steps[0].keys, applied.keys);
    EXPECT_EQ(d.steps[1].values, results.values);
    EXPECT_TRUE(d.replayed);

    Reply failed = Reply::error(5, "EUpdateError", "Registro duplicado");
    // failedStep must survive encoding on an error reply.
    failed.failedStep = 1;
    EXPECT_EQ(replyRoundTrip(failed).failedStep, 1);
    Reply session;
    session.kind = ReplyKind::Session;
    session.resumed = true;
    EXPECT_TRUE(replyRoundTrip(session).resumed);
}

TEST(MessageCodec, AnActionMayHoldNeitherASessionOpeningNorAnotherActionNorNothing) {
    Request call;
    call.kind = RequestKind::CallMethod;
    call.name = "TSM.EchoString";
    Request inner;
    inner.kind = RequestKind::Action;
    inner.steps = {call};
    // encode writes each of these, but decode must refuse them all while keeping the action's id
    // 14. The refused cases are an opening inside an action, a nested action, an empty step list,
    // and MaxActionSteps + 1 steps.
    const std::vector<std::pair<const char*, std::vector<Request>>> cases = {
        {"a session opening", {Request::openSession("u", "p")}},
        {"an action", {inner}},
        {"no step", {}},
        {"too many steps", std::vector<Request>(MaxActionSteps + 1, call)},
    };
    for (const auto& [name, steps] : cases) {
        SCOPED_TRACE(name);
        Request action;
        action.kind = RequestKind::Action;
        action.id = 14;
        action.steps = steps;
        Request r;
        std::string error;
        EXPECT_FALSE(message_codec::decode(message_codec::encode(action), r, error));
        EXPECT_EQ(r.id, 14u);
    }
    Request longId;
    longId.kind = RequestKind::Action;
    // An actionId one character over MaxActionIdLength is refused even with a single valid step.
    longId.actionId = std::string(MaxActionIdLength + 1, 'a');
    longId.steps = {call};
    Request r;
    std::string error;
    EXPECT_FALSE(message_codec::decode(message_codec::encode(longId), r, error));
}

TEST(MessageCodec, ADeltaRowNamingAFieldTwiceIsMalformed) {
    // One reader of the row would take the first copy, another the last.
    const std::vector<std::pair<const char*, DeltaRow>> cases = {
        {"a value twice",
         {DeltaRow::Kind::Insert,
          {{"ID_MATERIA", Value(1)}, {"PRESENTE", Value(1)}, {"ID_MATERIA", Value(2)}},
          {}}},
        {"an original twice",
         {DeltaRow::Kind::Modify, {{"PRESENTE", Value(0)}}, {{"ID", Value(1)}, {"ID", Value(2)}}}},
    };
    for (const auto& [name, row] : cases) {
        SCOPED_TRACE(name);
        Request sent;
        sent.kind = RequestKind::ApplyDelta;
        sent.id = 12;
        sent.name = "TSM.Dsp_Presenca";
        sent.delta.rows = {row};
        Request r;
        std::string error;
        EXPECT_FALSE(message_codec::decode(message_codec::encode(sent), r, error));
        EXPECT_EQ(r.id, 12u);
        // The error text must contain "repetido" in both cases, whether the repeated name is among
        // the values or the originals.
        EXPECT_NE(error.find("repetido"), std::string::npos) << error;
    }
}

TEST(MessageCodec, ParamsTakeTheirDeclaredTypeFromCompatibleValuesOnly) {
    // This builds the date 2026-04-01 with a second argument of 8 * 3600000 = 28,800,000, so the
    // value is a date-time with a nonzero time part.
    const DateTime lesson(DateTime::fromDate(2026, 4, 1).days(), 8 * 3600000);
    struct Case {
        const char* name;
        Param sent;
        bool accepted;
        Value received;
    };
    // Accepted cases must come back as the declared type: date-time into Date, integer 7 into
    // Currency fromUnits(70000), text into Memo, and null into any type. Refused cases are text or
    // float into Integer, integer into Boolean, and date into Text, and their error must name the
    // parameter.
    const std::vector<Case> cases = {
        {"date-time into a date", {"pDATAAULA", ValueType::Date, Value(lesson)}, true, Value::date(lesson)},
        {"integer into currency",
         {"pNOTA", ValueType::Currency, Value(7)},
         true,
         Value(Currency::fromUnits(70000))},
        {"text into memo", {"pTEXTO", ValueType::Memo, Value("a")}, true, Value::memo("a")},
        {"null into integer", {"pIDTURMA", ValueType::Integer, Value()}, true, Value()},
        {"text into integer", {"pIDTURMA", ValueType::Integer, Value("7")}, false, {}},
        {"float into integer", {"pIDTURMA", ValueType::Integer, Value(7.0)}, false, {}},
        {"integer into boolean", {"pATIVO", ValueType::Boolean, Value(1)}, false, {}},
        {"date into text", {"pBIMESTRE", ValueType::Text, Value::date(lesson)}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Request r;
        r.kind = RequestKind::OpenProvider;
        r.name = "TSM.Dsp_Presenca";
        r.params = {c.sent};
        Request back;
        std::string error;
        // ASSERT is used so that params[0] is never read when decode's result differs from what
        // was expected.
        ASSERT_EQ(message_codec::decode(message_codec::encode(r), back, error), c.accepted) << error;
        if (c.accepted) {
            EXPECT_EQ(back.params[0].value, c.received);
        } else {
            EXPECT_NE(error.find(c.sent.name), std::string::npos) << error;
        }
    }
}

TEST(MessageCodec, AResultRowMustHaveOneValuePerField) {
    // This is a reply with one field descriptor of six items followed by a single row of two
    // values.
    const std::string bytes = payload([](CborWriter& w) {
        w.arrayHeader(4);
        w.integer(3);
        w.integer(1);
        w.arrayHeader(1);
        w.arrayHeader(6);
        w.text("ID");
        w.integer(1);
        w.integer(0);
        w.integer(0);
        w.text("");
        w.text("");
        w.arrayHeader(1);
        w.arrayHeader(2);
        w.integer(1);
        w.integer(2);
    });
    Reply r;
    std::string error;
    EXPECT_FALSE(message_codec::decode(bytes, r, error));
    // A row's width must equal the number of fields, here one, and the error mentions "campos".
    EXPECT_NE(error.find("campos"), std::string::npos) << error;
}

TEST(MessageCodec, RowCountAboveTheLimitIsRefused) {
    WireLimits limits;
    limits.maxRows = 2;
    Reply rs;
    rs.kind = ReplyKind::ResultSet;
    rs.result.fields = {{"ID", ValueType::Integer}};
    rs.result.rows = {{Value(1)}, {Value(2)}, {Value(3)}};
    Reply back;
    std::string error;
    // Limits apply while decoding. Three rows against maxRows 2 are refused, and after pop_back
    // exactly two are accepted, so the limit is inclusive.
    EXPECT_FALSE(message_codec::decode(message_codec::encode(rs), back, error, limits));
    rs.result.rows.pop_back();
    EXPECT_TRUE(message_codec::decode(message_codec::encode(rs), back, error, limits)) << error;
}

} // namespace
} // namespace cadernal
