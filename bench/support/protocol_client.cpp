/*
 * Speaks the school server's protocol directly over one message stream. ask numbers each request,
 * sends it and waits for its reply, and the session, login and year helpers are built on it.
 * TakeLogin reads the teacher's class from the database, then uses these calls to get a resume
 * token, so later connections skip the password check.
 */
#include "protocol_client.h"

#include "common/date_time.h"
#include "schoolserver/core/storage_location.h"
#include "schoolserver/net/connection_credentials.h"
#include "tests/wire/loopback_client.h"
#include "timing.h"
#include "wire/message_codec.h"

#include <stdexcept>

namespace cadernal::bench {

using namespace std::chrono_literals;

Client::Client(const std::string& address, uint16_t port)
    : stream_(test::ConnectFrom(address.c_str(), port)) {}

Reply Client::ask(Request request) {
    // Ids start at 1 and rise by one for each request on this client.
    request.id = ++lastId_;
    Reply reply;
    std::string payload, error;
    const Deadline deadline = Timer::now() + 30s;
    // Sending, receiving and decoding share one 30-second deadline; if any of them fails, the
    // reply is the same EBench error with id 0, whichever step failed.
    if (stream_.send(message_codec::encode(request), deadline) != MessageStream::Status::Ok ||
        stream_.receive(payload, deadline, 30s) != MessageStream::Status::Ok ||
        !message_codec::decode(payload, reply, error))
        return Reply::error(0, "EBench", "sem resposta");
    return reply;
}

bool Client::openSession() {
    return ask(Request::openSession(ConnectionCredentials::kDefaultUser,
                                    ConnectionCredentials::kDefaultPassword))
               .kind == ReplyKind::Session;
}

bool Client::logIn(const char* password) {
    Request r;
    r.kind = RequestKind::OpenProvider;
    r.name = "TSM.Dsp_SenhaProfConsulta";
    r.params = {{"pIDPROFESSOR", ValueType::Integer, Value(kTeacher)},
                {"pSENHA", ValueType::Text, Value(password)}};
    const Reply reply = ask(r);
    // Only a result set of exactly one row counts as accepted; an empty set or an error reply
    // means the password was refused.
    return reply.kind == ReplyKind::ResultSet && reply.result.rows.size() == 1;
}

bool Client::openYear() {
    Request r;
    r.kind = RequestKind::OpenProvider;
    r.name = "TSM.Dsp_Exercicio";
    r.params = {{"pIDEMPRESA", ValueType::Integer, Value(1)},
                {"pANO", ValueType::Text, Value(std::to_string(DataAtual().year()))}};
    return ask(r).kind == ReplyKind::ResultSet;
}

ResumableLogin TakeLogin(const std::string& db, Client& client) {
    ResumableLogin login;
    const StorageLocation location(db);
    const QueryResult classes =
        location.open()->query("SELECT c.ID_EXERCICIO, t.ID_TURMA, t.ID_MATERIA FROM turma_materia t "
                               "JOIN turma c ON c.ID = t.ID_TURMA WHERE t.ID_PROFESSOR = :teacher "
                               "ORDER BY t.ID",
                               {{"teacher", Value(kTeacher)}});
    if (classes.rows.empty())
        throw std::runtime_error("O professor " + std::to_string(kTeacher) + " não tem turma em " +
                                 location.shown() + ".");
    // ORDER BY t.ID makes this the teacher's lowest-id class and subject, so repeated runs pick
    // the same one.
    const Row& row = classes.rows.front();
    login.year = row[0].asInteger();
    login.turma = row[1].asInteger();
    login.materia = row[2].asInteger();
    // Year, class and subject are filled before the login, so a refused session or password still
    // returns them, with an empty token.
    if (!client.openSession() || !client.logIn(kTeacherPassword))
        return login;
    Request token;
    token.kind = RequestKind::CallMethod;
    token.name = "TSM.Abre_Retomada";
    token.args = {Value(1), Value(login.year)};
    const Reply reply = client.ask(token);
    if (reply.kind == ReplyKind::Results && !reply.values.empty())
        login.token = reply.values.front().asString();
    return login;
}

} // namespace cadernal::bench
