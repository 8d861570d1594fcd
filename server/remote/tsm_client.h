#pragma once

#include "server_method_command.h"

#include "server/catalogue/tsm_methods.h"

#include <array>
#include <memory>

namespace cadernal {

// The client-side proxy of the server class TSM: calls each method declared in tsm_methods.h by
// its type, SC.call<TSM::GeradordeID>("CE_PRESENCA"), with the declared arguments and result, so a
// call that disagrees with the declaration does not compile. Each method's command is made and
// prepared on its first call and reused by later calls on the same proxy; every call is one round trip.
class TSMClient {
public:
    explicit TSMClient(Connection& connection);
    ~TSMClient();
    TSMClient(const TSMClient&) = delete;
    TSMClient& operator=(const TSMClient&) = delete;

    // Commands prepared by this proxy so far.
    int preparations() const { return preparations_; }

    // Sends the arguments by ordinal, each as its declared type, and answers the declared result,
    // read at the ordinal that follows the inputs.
    template <typename M, typename... Given>
    requires TSM::Declared<M> && CallableWith<M, Given...>
    typename M::Result call(const Given&... args) {
        ServerMethodCommand& command = commandFor(IndexIn<M>(TSM::Methods{}), M::name);
        const std::vector<Value> values = ArgumentValues<M>(args...);
        for (size_t ordinal = 0; ordinal < values.size(); ++ordinal)
            command.setParam(ordinal, values[ordinal]);
        command.execute();
        return WireType<typename M::Result>::fromValue(command.param(values.size()));
    }

private:
    // The method's command, made and prepared on its first use.
    ServerMethodCommand& commandFor(size_t slot, std::string_view method);

    Connection& connection_; // the connection every command runs on
    int preparations_ = 0;   // commands made so far
    // One command a method, by its place in TSM::Methods; empty until its first call.
    std::array<std::unique_ptr<ServerMethodCommand>, TSM::Methods::count> commands_;
};

} // namespace cadernal
