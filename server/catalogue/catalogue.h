#pragma once

#include "remote_dataset.h"

#include <string_view>
#include <vector>

namespace cadernal {

// The thirty remote datasets, declared once, in catalogue order.
const std::vector<RemoteDataset>& RemoteDatasets();

// The dataset of that client name ("Cds_...") or of that provider ("Dsp_..."); null when unknown.
const RemoteDataset* FindRemoteDataset(std::string_view datasetName);
const RemoteDataset* FindRemoteDatasetByProvider(std::string_view providerName);

} // namespace cadernal
