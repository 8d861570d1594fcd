#pragma once

// The data module's two call patterns, shared by its source files.

#include "tdm.h"

#include <type_traits>

namespace cadernal {

template <typename Call>
auto TDM::callServer(Call call) -> decltype(call(std::declval<TSMClient&>())) {
    SC = std::make_unique<TSMClient>(CONEXAO_CLIENT);
    try {
        if constexpr (std::is_void_v<decltype(call(*SC))>) {
            call(*SC);
            SC.reset();
        } else {
            auto result = call(*SC);
            SC.reset();
            return result;
        }
    } catch (...) {
        SC.reset();
        throw;
    }
}

template <typename Prepare>
bool TDM::preparedFetch(DataSet& dataSet, Prepare prepare, bool fetchParamList, NamedParams params) {
    dataSet.close();
    dataSet.clearParams();
    callServer(prepare);
    if (fetchParamList)
        dataSet.fetchParams();
    return openWith(dataSet, params);
}

} // namespace cadernal
