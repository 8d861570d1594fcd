#pragma once

#include "dataset/delta.h"
#include "dataset/field_def.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cadernal {

// The version of the message schema below; a session opening names the one it speaks.
inline constexpr uint32_t ProtocolVersion = 1;
// The path context every session opening carries.
inline constexpr const char* DatasnapContext = "datasnap/";

enum class RequestKind : uint8_t {
    OpenSession = 1,
    GetParams = 2,
    OpenProvider = 3,
    ApplyDelta = 4,
    CallMethod = 5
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

    static Request openSession(std::string user, std::string password, std::string context = DatasnapContext,
                               uint32_t version = ProtocolVersion);
};

enum class ReplyKind : uint8_t {
    Error = 0,
    Session = 1,
    Params = 2,
    ResultSet = 3,
    Applied = 4,
    Results = 5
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

    static Reply error(uint64_t id, std::string errorClass, std::string message);
};

// Error classes of the protocol itself (the services add their own).
inline constexpr const char* ProtocolErrorClass = "EProtocolError";

} // namespace cadernal
