#pragma once

#include "dataset/delta.h"
#include "dataset/field_def.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cadernal {

// The version of the message schema below; a session opening names the one it speaks. Version 2
// added actions, resume tokens, assigned keys and the failing step of an error.
inline constexpr uint32_t ProtocolVersion = 2;
// Bounds of an action: its steps and the length of its id.
inline constexpr size_t MaxActionSteps = 512;
inline constexpr size_t MaxActionIdLength = 64;
// The path context every session opening carries.
inline constexpr const char* DatasnapContext = "datasnap/";

enum class RequestKind : uint8_t {
    OpenSession = 1,
    GetParams = 2,
    OpenProvider = 3,
    ApplyDelta = 4,
    CallMethod = 5,
    Action = 6
};

// One request of a client. Only the members of its kind are carried on the wire.
struct Request {
    RequestKind kind = RequestKind::OpenSession;
    uint64_t id = 0;         // chosen by the client, echoed by the reply
    uint32_t version = 0;    // OpenSession: protocol version
    std::string context;     // OpenSession: path context
    std::string user;        // OpenSession: connection's authentication user
    std::string password;    // OpenSession: connection's authentication password
    std::string name;        // "<server class>.<provider or method>", for example "TSM.Dsp_Presenca"
    ParamList params;        // OpenProvider: typed named parameters
    Delta delta;             // ApplyDelta: the rows to apply
    int32_t maxErrors = 0;   // ApplyDelta: failures tolerated (-1: all)
    std::vector<Value> args; // CallMethod: parameters by ordinal
    std::string resumeToken; // OpenSession: a login's resume token, empty for a fresh session
    // Action: the client's id (empty for reads, which may run twice) and its ordered steps
    // (parameters, opens, deltas and calls; each step's own id is not sent).
    std::string actionId;
    std::vector<Request> steps;

    static Request openSession(std::string user, std::string password, std::string context = DatasnapContext,
                               uint32_t version = ProtocolVersion);
};

enum class ReplyKind : uint8_t {
    Error = 0,
    Session = 1,
    Params = 2,
    ResultSet = 3,
    Applied = 4,
    Results = 5,
    ActionDone = 6
};

// The server's answer to one request, or an error with a class and a message.
struct Reply {
    ReplyKind kind = ReplyKind::Error;
    uint64_t id = 0;                // the request's id (0 when the request could not be read)
    uint32_t version = 0;           // Session: the server's protocol version
    std::string errorClass;         // Error
    std::string message;            // Error
    ParamList params;               // Params: names and types
    ResultSet result;               // ResultSet: field definitions, then rows
    std::vector<ApplyError> errors; // Applied: rows that failed
    std::vector<Value> values;      // Results: results in ordinal order after the inputs
    int32_t failedStep = -1;        // Error: the action's step that failed (-1: not an action's)
    bool resumed = false;           // Session: the resume token was accepted, the login goes on
    std::vector<AssignedKey> keys;  // Applied: keys given to inserted rows sent with placeholders
    std::vector<Reply> steps;       // ActionDone: each step's reply, in order
    bool replayed = false;          // ActionDone: the action had already been applied; nothing ran

    static Reply error(uint64_t id, std::string errorClass, std::string message);
};

// Error classes of the protocol itself (the services add their own).
inline constexpr const char* ProtocolErrorClass = "EProtocolError";

} // namespace cadernal
