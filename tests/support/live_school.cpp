#include "live_school.h"

namespace cadernal::testing {

LiveSchool::LiveSchool(bool withFixture) : school_(withFixture) {
    ServerOptions options;
    options.port = 0;
    server_ = std::make_unique<TcpServer>(options, [this] { return school_.school().newSession(); });
    server_->start();
}

LiveSchool::~LiveSchool() { stop(); }

void LiveSchool::pointAt(Connection& connection) const {
    connection.setParam("HostName", "127.0.0.1");
    connection.setParam("Port", std::to_string(server_->port()));
}

void LiveSchool::stop() { server_->stop(); }

} // namespace cadernal::testing
