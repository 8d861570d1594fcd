#pragma once

#include "dataset/data_set.h"

namespace cadernal {

// Holds a dataset's notifications for a scope, however the scope ends: a grid over it hears it
// once, at the end, instead of following every row of a walk, and is never left deaf by an error.
class ControlsSuspended {
public:
    explicit ControlsSuspended(DataSet& ds) : ds_(ds) { ds_.disableControls(); }
    ~ControlsSuspended() { ds_.enableControls(); }
    ControlsSuspended(const ControlsSuspended&) = delete;
    ControlsSuspended& operator=(const ControlsSuspended&) = delete;

private:
    DataSet& ds_;
};

} // namespace cadernal
