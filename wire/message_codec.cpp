#include "message_codec.h"

#include "cbor_reader.h"
#include "value_codec.h"

#include <limits>

namespace cadernal::message_codec {

using namespace value_codec;

namespace {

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

template <typename T>
bool readList(const CborItem& item, std::vector<T>& out, size_t maxCount, const char* what,
              std::string& error) {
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

// Reads the payload's envelope: an array whose first two items are the kind and the id,
// with exactly `members` more items for the kind.
bool envelope(std::string_view payload, const WireLimits& limits, CborItem& root, int64_t& kind, uint64_t& id,
              std::string& error) {
    CborReader reader(limits);
    size_t consumed = 0;
    if (reader.decode(payload, root, consumed) != DecodeStatus::Good || consumed != payload.size())
        return fail(error, "mensagem malformada");
    if (!root.is(CborItem::Kind::Array) || root.items.size() < 2)
        return fail(error, "mensagem sem tipo e identificador");
    int64_t rawId = 0;
    if (!integer(root.items[1], 0, maxId, rawId, "identificador", error))
        return false;
    id = static_cast<uint64_t>(rawId);
    return integer(root.items[0], 0, 255, kind, "tipo de mensagem", error);
}

bool members(const CborItem& root, size_t count, std::string& error) {
    if (root.items.size() != count + 2)
        return fail(error, "mensagem com número de itens inválido");
    return true;
}

} // namespace

std::string encode(const Request& r) {
    CborWriter w;
    static constexpr size_t memberCount[] = {0, 4, 1, 2, 3, 2};
    w.arrayHeader(2 + memberCount[static_cast<size_t>(r.kind)]);
    w.integer(static_cast<int64_t>(r.kind));
    w.integer(static_cast<int64_t>(r.id));
    switch (r.kind) {
    case RequestKind::OpenSession:
        w.integer(r.version);
        w.text(r.context);
        w.text(r.user);
        w.text(r.password);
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
    }
    return w.take();
}

bool decode(std::string_view payload, Request& r, std::string& error, const WireLimits& limits) {
    CborItem root;
    int64_t kind = 0;
    r = Request();
    if (!envelope(payload, limits, root, kind, r.id, error))
        return false;
    const auto& m = root.items;
    switch (kind) {
    case static_cast<int64_t>(RequestKind::OpenSession): {
        int64_t version = 0;
        r.kind = RequestKind::OpenSession;
        if (!members(root, 4, error) ||
            !integer(m[2], 0, std::numeric_limits<uint32_t>::max(), version, "versão", error) ||
            !text(m[3], r.context, "contexto", error) || !text(m[4], r.user, "usuário", error) ||
            !text(m[5], r.password, "senha", error))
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
    default:
        return fail(error, "pedido desconhecido " + std::to_string(kind));
    }
}

std::string encode(const Reply& r) {
    CborWriter w;
    static constexpr size_t memberCount[] = {2, 1, 1, 2, 1, 1};
    w.arrayHeader(2 + memberCount[static_cast<size_t>(r.kind)]);
    w.integer(static_cast<int64_t>(r.kind));
    w.integer(static_cast<int64_t>(r.id));
    switch (r.kind) {
    case ReplyKind::Error:
        w.text(r.errorClass);
        w.text(r.message);
        break;
    case ReplyKind::Session:
        w.integer(r.version);
        break;
    case ReplyKind::Params:
        writeList(w, r.params);
        break;
    case ReplyKind::ResultSet:
        writeList(w, r.result.fields);
        w.arrayHeader(r.result.rows.size());
        for (const Row& row : r.result.rows)
            writeList(w, row);
        break;
    case ReplyKind::Applied:
        writeList(w, r.errors);
        break;
    case ReplyKind::Results:
        writeList(w, r.values);
        break;
    }
    return w.take();
}

bool decode(std::string_view payload, Reply& r, std::string& error, const WireLimits& limits) {
    CborItem root;
    int64_t kind = 0;
    r = Reply();
    if (!envelope(payload, limits, root, kind, r.id, error))
        return false;
    const auto& m = root.items;
    switch (kind) {
    case static_cast<int64_t>(ReplyKind::Error):
        r.kind = ReplyKind::Error;
        return members(root, 2, error) && text(m[2], r.errorClass, "classe do erro", error) &&
               text(m[3], r.message, "mensagem", error);
    case static_cast<int64_t>(ReplyKind::Session): {
        int64_t version = 0;
        r.kind = ReplyKind::Session;
        if (!members(root, 1, error) ||
            !integer(m[2], 0, std::numeric_limits<uint32_t>::max(), version, "versão", error))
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
        r.result.rows.resize(rows.items.size());
        for (size_t i = 0; i < rows.items.size(); ++i) {
            if (!readList(rows.items[i], r.result.rows[i], limits.maxItems, "linha", error))
                return false;
            if (r.result.rows[i].size() != r.result.fields.size())
                return fail(error, "linha com número de valores diferente do de campos");
        }
        return true;
    }
    case static_cast<int64_t>(ReplyKind::Applied):
        r.kind = ReplyKind::Applied;
        return members(root, 1, error) && readList(m[2], r.errors, limits.maxRows, "erros", error);
    case static_cast<int64_t>(ReplyKind::Results):
        r.kind = ReplyKind::Results;
        return members(root, 1, error) && readList(m[2], r.values, limits.maxItems, "resultados", error);
    default:
        return fail(error, "resposta desconhecida " + std::to_string(kind));
    }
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

Reply Reply::error(uint64_t id, std::string errorClass, std::string message) {
    Reply r;
    r.kind = ReplyKind::Error;
    r.id = id;
    r.errorClass = std::move(errorClass);
    r.message = std::move(message);
    return r;
}

} // namespace cadernal
