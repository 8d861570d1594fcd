#include "school.h"

namespace cadernal {

namespace {

// Placeholder session until the providers land: every request is refused clearly.
class PendingSession : public SessionService {
public:
    ParamList parameters(const std::string&) override { refuse(); }
    ResultSet open(const std::string&, const ParamList&) override { refuse(); }
    std::vector<ApplyError> applyUpdates(const std::string&, const Delta&, int) override { refuse(); }
    std::vector<Value> call(const std::string&, const std::vector<Value>&) override { refuse(); }

private:
    [[noreturn]] static void refuse() { throw ServerError("ENotSupported", "Serviço ainda não disponível."); }
};

} // namespace

School::School(std::string dbPath) : dbPath_(std::move(dbPath)) {}
School::~School() = default;

std::unique_ptr<School> School::open(const std::string& dbPath) {
    return std::unique_ptr<School>(new School(dbPath));
}

void School::initDemo() {}

std::unique_ptr<SessionService> School::newSession() { return std::make_unique<PendingSession>(); }

} // namespace cadernal
