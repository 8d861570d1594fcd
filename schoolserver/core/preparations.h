#pragma once

#include "dataset/delta.h"

#include <map>
#include <optional>
#include <string>

namespace cadernal {

// The queries a session's Cds_Dados_* methods prepared, by provider, kept until the open
// that follows consumes them. Belongs to one session; never shared.
class Preparations {
public:
    // Replaces any earlier preparation of the provider.
    void record(const std::string& provider, NamedValues values) {
        byProvider_[provider] = std::move(values);
    }
    // The provider's preparation, removed from the session; nullopt when there is none.
    std::optional<NamedValues> take(const std::string& provider) {
        auto it = byProvider_.find(provider);
        if (it == byProvider_.end())
            return std::nullopt;
        NamedValues values = std::move(it->second);
        byProvider_.erase(it);
        return values;
    }

private:
    std::map<std::string, NamedValues> byProvider_; // provider name -> parameter values
};

} // namespace cadernal
