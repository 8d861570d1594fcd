/*
 * Makes each TSM method's command on its first use, in the slot of its place in TSM::Methods,
 * prepared and counted once.
 */
#include "tsm_client.h"

namespace cadernal {

TSMClient::TSMClient(Connection& connection) : connection_(connection) {}

TSMClient::~TSMClient() = default;

ServerMethodCommand& TSMClient::commandFor(size_t slot, std::string_view method) {
    // at() raises std::out_of_range for a slot past the array.
    std::unique_ptr<ServerMethodCommand>& command = commands_.at(slot);
    if (!command) {
        command = std::make_unique<ServerMethodCommand>(connection_, "TSM." + std::string(method));
        command->prepare();
        ++preparations_;
    }
    return *command;
}

} // namespace cadernal
