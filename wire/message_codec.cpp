/*
 * Maps requests and replies to and from CBOR arrays: writers emit the kind, the id and that kind's
 * members in the order the matching reader checks them, and readers walk an item tree decoded by a
 * CborReader local to each decode call. Every reader checks the array's shape first, then each
 * member's type and range, and stops at the first failure with a message in `error`. Actions nest
 * one level: an action's steps and an action reply's step replies go through the same readers with
 * `step` set, which forbids sessions and further actions inside them.
 */
#include "message_codec.h"

#include "cbor_reader.h"
#include "value_codec.h"

#include <limits>

namespace cadernal::message_codec {

using namespace value_codec;

namespace {

// Ids are read as integers from 0 to INT64_MAX, the range of the writer's signed integer.
constexpr int64_t maxId = std::numeric_limits<int64_t>::max();

bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

template <typename T> void writeList(CborWriter& w, const std::vector<T>& items) {
    w.arrayHeader(items.size());
    for (const auto& item : items)
        write(w, item);
}

// Reads an array of at most maxCount elements into `out` through the read overload for T, stopping
// at the first element that fails.
template <typename T>
bool readList(const CborItem& item, std::vector<T>& out, size_t maxCount, const char* what,
              std::string& error) {
    // The count is checked before any element is read; with maxCount 200000, a list of 200001 rows
    // fails here at once.
    if (!item.is(CborItem::Kind::Array) || item.items.size() > maxCount)
        return fail(error, std::string(what) + ": lista inválida");
    // Grown as elements prove valid: a list of junk costs nothing beyond its decoded items.
    out.clear();
    for (const CborItem& element : item.items) {
        T value{};
        if (!read(element, value, error))
            return false;
        out.push_back(std::move(value));
    }
    return true;
}

// The kind and the id, the first two items of every message's array.
bool kindAndId(const CborItem& root, int64_t& kind, uint64_t& id, std::string& error) {
    // At least two items are required, so the reads of items[0] and items[1] below stay in range.
    if (!root.is(CborItem::Kind::Array) || root.items.size() < 2)
        return fail(error, "mensagem sem tipo e identificador");
    int64_t rawId = 0;
    // The id is read before the kind, so a message with an unknown or out-of-range kind still
    // leaves its id for the error reply.
    if (!integer(root.items[1], 0, maxId, rawId, "identificador", error))
        return false;
    id = static_cast<uint64_t>(rawId);
    // Kinds are bounded to 0..255, the range of both kind enums' uint8_t base, before any switch
    // on them.
    return integer(root.items[0], 0, 255, kind, "tipo de mensagem", error);
}

bool members(const CborItem& root, size_t count, std::string& error) {
    // Every kind has a fixed member count: an OpenSession with kind, id and five members needs
    // exactly 7 items. Passing this check keeps m[2] to m[count + 1] in range.
    if (root.items.size() != count + 2)
        return fail(error, "mensagem com número de itens inválido");
    return true;
}

void writeRequest(CborWriter& w, const Request& r) {
    // Members per request kind, indexed by the kind's value. Index 0 has no kind, OpenSession (1)
    // has 5, and Action (6) has the action id and the step list.
    static constexpr size_t memberCount[] = {0, 5, 1, 2, 3, 2, 2};
    // The array's count must equal the items written below, since readers reject any other count.
    w.arrayHeader(2 + memberCount[static_cast<size_t>(r.kind)]);
    w.integer(static_cast<int64_t>(r.kind));
    w.integer(static_cast<int64_t>(r.id));
    switch (r.kind) {
    case RequestKind::OpenSession:
        w.integer(r.version);
        w.text(r.context);
        w.text(r.user);
        w.text(r.password);
        w.text(r.resumeToken);
        break;
    case RequestKind::GetParams:
        w.text(r.name);
        break;
    case RequestKind::OpenProvider:
        w.text(r.name);
        writeList(w, r.params);
        break;
    case RequestKind::ApplyDelta:
        w.text(r.name);
        w.integer(r.maxErrors);
        writeList(w, r.delta.rows);
        break;
    case RequestKind::CallMethod:
        w.text(r.name);
        writeList(w, r.args);
        break;
    case RequestKind::Action:
        w.text(r.actionId);
        // Steps are written as nested request arrays, with the same layout as a top-level request.
        w.arrayHeader(r.steps.size());
        for (const Request& step : r.steps)
            writeRequest(w, step);
        break;
    }
}

// Declared ahead because readSteps and readRequest call each other.
bool readRequest(const CborItem& root, Request& r, std::string& error, const WireLimits& limits, bool step);

bool readSteps(const CborItem& item, std::vector<Request>& steps, std::string& error,
               const WireLimits& limits) {
    // An action needs 1 to MaxActionSteps (512) steps; an empty list or a 513th step fails before
    // any step is read.
    if (!item.is(CborItem::Kind::Array) || item.items.empty() || item.items.size() > MaxActionSteps)
        return fail(error, "passos da ação: lista inválida");
    steps.clear();
    for (const CborItem& element : item.items) {
        Request step;
        // Each step is read with `step` set, so a step that opens a session or holds an action
        // fails, and actions nest only one level deep.
        if (!readRequest(element, step, error, limits, true))
            return false;
        steps.push_back(std::move(step));
    }
    return true;
}

// A request's kind, id and members from its decoded array; `step` when it is one of an
// action's steps, which may neither open a session nor hold another action.
bool readRequest(const CborItem& root, Request& r, std::string& error, const WireLimits& limits, bool step) {
    int64_t kind = 0;
    if (!kindAndId(root, kind, r.id, error))
        return false;
    const auto& m = root.items;
    // This is checked before the switch, so one test refuses both kinds; `step` is set only on
    // calls from readSteps.
    if (step && (kind == static_cast<int64_t>(RequestKind::OpenSession) ||
                 kind == static_cast<int64_t>(RequestKind::Action)))
        return fail(error, "passo de ação inválido");
    switch (kind) {
    case static_cast<int64_t>(RequestKind::OpenSession): {
        int64_t version = 0;
        r.kind = RequestKind::OpenSession;
        // The checks run left to right and stop at the first failure. The member count comes
        // first, so m[2] to m[6] exist when they are read.
        if (!members(root, 5, error) ||
            !integer(m[2], 0, std::numeric_limits<uint32_t>::max(), version, "versão", error) ||
            !text(m[3], r.context, "contexto", error) || !text(m[4], r.user, "usuário", error) ||
            !text(m[5], r.password, "senha", error) || !text(m[6], r.resumeToken, "retomada", error))
            return false;
        r.version = static_cast<uint32_t>(version);
        return true;
    }
    case static_cast<int64_t>(RequestKind::GetParams):
        r.kind = RequestKind::GetParams;
        return members(root, 1, error) && text(m[2], r.name, "provedor", error);
    case static_cast<int64_t>(RequestKind::OpenProvider):
        r.kind = RequestKind::OpenProvider;
        return members(root, 2, error) && text(m[2], r.name, "provedor", error) &&
               readList(m[3], r.params, limits.maxItems, "parâmetros", error);
    case static_cast<int64_t>(RequestKind::ApplyDelta): {
        int64_t maxErrors = 0;
        r.kind = RequestKind::ApplyDelta;
        // maxErrors accepts -1 (all failures tolerated) up to INT32_MAX, so the int32_t cast below
        // keeps the value. The delta's rows are bounded by maxRows rather than maxItems.
        if (!members(root, 3, error) || !text(m[2], r.name, "provedor", error) ||
            !integer(m[3], -1, std::numeric_limits<int32_t>::max(), maxErrors, "máximo de erros", error) ||
            !readList(m[4], r.delta.rows, limits.maxRows, "alterações", error))
            return false;
        r.maxErrors = static_cast<int32_t>(maxErrors);
        return true;
    }
    case static_cast<int64_t>(RequestKind::CallMethod):
        r.kind = RequestKind::CallMethod;
        return members(root, 2, error) && text(m[2], r.name, "método", error) &&
               readList(m[3], r.args, limits.maxItems, "argumentos", error);
    case static_cast<int64_t>(RequestKind::Action):
        r.kind = RequestKind::Action;
        if (!members(root, 2, error) || !text(m[2], r.actionId, "identificador da ação", error))
            return false;
        // The length is checked after text() has read the whole id, so a 65-byte id fails here
        // with its own message.
        if (r.actionId.size() > MaxActionIdLength)
            return fail(error, "identificador da ação longo demais");
        return readSteps(m[3], r.steps, error, limits);
    default:
        return fail(error, "pedido desconhecido " + std::to_string(kind));
    }
}

void writeReply(CborWriter& w, const Reply& r) {
    // Members per reply kind, indexed by the kind's value: Error carries class, message and failed
    // step, and ActionDone carries the step replies and the replayed flag.
    static constexpr size_t memberCount[] = {3, 2, 1, 2, 2, 1, 2};
    w.arrayHeader(2 + memberCount[static_cast<size_t>(r.kind)]);
    w.integer(static_cast<int64_t>(r.kind));
    w.integer(static_cast<int64_t>(r.id));
    switch (r.kind) {
    case ReplyKind::Error:
        w.text(r.errorClass);
        w.text(r.message);
        // This is -1 when the error is not an action step's; readReply accepts -1 to
        // MaxActionSteps.
        w.integer(r.failedStep);
        break;
    case ReplyKind::Session:
        w.integer(r.version);
        w.boolean(r.resumed);
        break;
    case ReplyKind::Params:
        writeList(w, r.params);
        break;
    case ReplyKind::ResultSet:
        writeList(w, r.result.fields);
        // Rows go as an array of arrays, one value array per row, and the reader requires one
        // value per field.
        w.arrayHeader(r.result.rows.size());
        for (const Row& row : r.result.rows)
            writeList(w, row);
        break;
    case ReplyKind::Applied:
        writeList(w, r.errors);
        writeList(w, r.keys);
        break;
    case ReplyKind::Results:
        writeList(w, r.values);
        break;
    case ReplyKind::ActionDone:
        // Step replies come first and the replayed flag last, matching readReply's m[2] and m[3].
        w.arrayHeader(r.steps.size());
        for (const Reply& step : r.steps)
            writeReply(w, step);
        w.boolean(r.replayed);
        break;
    }
}

// Declared ahead because readStepReplies and readReply call each other.
bool readReply(const CborItem& root, Reply& r, std::string& error, const WireLimits& limits, bool step);

bool readStepReplies(const CborItem& item, std::vector<Reply>& steps, std::string& error,
                     const WireLimits& limits) {
    // Unlike readSteps, this accepts an empty list of step replies; the upper bound is the same
    // 512.
    if (!item.is(CborItem::Kind::Array) || item.items.size() > MaxActionSteps)
        return fail(error, "respostas da ação: lista inválida");
    steps.clear();
    for (const CborItem& element : item.items) {
        Reply step;
        if (!readReply(element, step, error, limits, true))
            return false;
        steps.push_back(std::move(step));
    }
    return true;
}

bool readReply(const CborItem& root, Reply& r, std::string& error, const WireLimits& limits, bool step) {
    int64_t kind = 0;
    if (!kindAndId(root, kind, r.id, error))
        return false;
    const auto& m = root.items;
    if (step && (kind == static_cast<int64_t>(ReplyKind::Session) ||
                 kind == static_cast<int64_t>(ReplyKind::ActionDone)))
        return fail(error, "resposta de passo inválida");
    switch (kind) {
    case static_cast<int64_t>(ReplyKind::Error): {
        int64_t failedStep = 0;
        r.kind = ReplyKind::Error;
        // failedStep is read from -1 to MaxActionSteps, so the int32_t cast below cannot lose
        // bits.
        if (!members(root, 3, error) || !text(m[2], r.errorClass, "classe do erro", error) ||
            !text(m[3], r.message, "mensagem", error) ||
            !integer(m[4], -1, MaxActionSteps, failedStep, "passo do erro", error))
            return false;
        r.failedStep = static_cast<int32_t>(failedStep);
        return true;
    }
    case static_cast<int64_t>(ReplyKind::Session): {
        int64_t version = 0;
        r.kind = ReplyKind::Session;
        if (!members(root, 2, error) ||
            !integer(m[2], 0, std::numeric_limits<uint32_t>::max(), version, "versão", error) ||
            !boolean(m[3], r.resumed, "retomada", error))
            return false;
        r.version = static_cast<uint32_t>(version);
        return true;
    }
    case static_cast<int64_t>(ReplyKind::Params):
        r.kind = ReplyKind::Params;
        return members(root, 1, error) && readList(m[2], r.params, limits.maxItems, "parâmetros", error);
    case static_cast<int64_t>(ReplyKind::ResultSet): {
        r.kind = ReplyKind::ResultSet;
        if (!members(root, 2, error) || !readList(m[2], r.result.fields, limits.maxItems, "campos", error))
            return false;
        const CborItem& rows = m[3];
        if (!rows.is(CborItem::Kind::Array) || rows.items.size() > limits.maxRows)
            return fail(error, "linhas: lista inválida");
        // The outer array was bounded by maxRows above and each row is bounded by maxItems below,
        // so this resize is bounded too. Each row is filled in place.
        r.result.rows.resize(rows.items.size());
        for (size_t i = 0; i < rows.items.size(); ++i) {
            if (!readList(rows.items[i], r.result.rows[i], limits.maxItems, "linha", error))
                return false;
            // Each row must match the fields just read: with 3 fields, a row of 2 or 4 values
            // fails the whole reply.
            if (r.result.rows[i].size() != r.result.fields.size())
                return fail(error, "linha com número de valores diferente do de campos");
        }
        return true;
    }
    case static_cast<int64_t>(ReplyKind::Applied):
        r.kind = ReplyKind::Applied;
        // Failed rows and assigned keys are both bounded by maxRows.
        return members(root, 2, error) && readList(m[2], r.errors, limits.maxRows, "erros", error) &&
               readList(m[3], r.keys, limits.maxRows, "chaves", error);
    case static_cast<int64_t>(ReplyKind::Results):
        r.kind = ReplyKind::Results;
        return members(root, 1, error) && readList(m[2], r.values, limits.maxItems, "resultados", error);
    case static_cast<int64_t>(ReplyKind::ActionDone):
        r.kind = ReplyKind::ActionDone;
        // The step replies are read before the replayed flag, and a failure in any step fails the
        // whole reply.
        return members(root, 2, error) && readStepReplies(m[2], r.steps, error, limits) &&
               boolean(m[3], r.replayed, "repetida", error);
    default:
        return fail(error, "resposta desconhecida " + std::to_string(kind));
    }
}

// The payload decoded as one array, wholly consumed; its items live in `reader`.
bool decodeRoot(std::string_view payload, CborReader& reader, CborItem& root, std::string& error) {
    size_t consumed = 0;
    // A payload is one complete frame, so NeedMore is as fatal as Bad, and trailing bytes after
    // the array also fail.
    if (reader.decode(payload, root, consumed) != DecodeStatus::Good || consumed != payload.size())
        return fail(error, "mensagem malformada");
    return true;
}

} // namespace

std::string encode(const Request& r) {
    CborWriter w;
    writeRequest(w, r);
    return w.take();
}

// The reader and its item tree live only for this call, and strings in the tree are views of
// `payload`.
bool decode(std::string_view payload, Request& r, std::string& error, const WireLimits& limits) {
    CborReader reader(limits);
    CborItem root;
    // `r` is reset first, so members of another kind left from an earlier use never survive. On
    // failure, only what was read so far, such as the id, is set.
    r = Request();
    return decodeRoot(payload, reader, root, error) && readRequest(root, r, error, limits, false);
}

std::string encode(const Reply& r) {
    CborWriter w;
    writeReply(w, r);
    return w.take();
}

bool decode(std::string_view payload, Reply& r, std::string& error, const WireLimits& limits) {
    CborReader reader(limits);
    CborItem root;
    r = Reply();
    return decodeRoot(payload, reader, root, error) && readReply(root, r, error, limits, false);
}

} // namespace cadernal::message_codec

namespace cadernal {

Request Request::openSession(std::string user, std::string password, std::string context, uint32_t version) {
    Request r;
    r.kind = RequestKind::OpenSession;
    r.version = version;
    r.context = std::move(context);
    r.user = std::move(user);
    r.password = std::move(password);
    return r;
}

// The id is passed in so the error can echo a request's id; failedStep stays at -1.
Reply Reply::error(uint64_t id, std::string errorClass, std::string message) {
    Reply r;
    r.kind = ReplyKind::Error;
    r.id = id;
    r.errorClass = std::move(errorClass);
    r.message = std::move(message);
    return r;
}

} // namespace cadernal
