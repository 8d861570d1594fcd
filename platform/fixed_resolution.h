#pragma once

#include "platform/display_resolution.h"

namespace cadernal {

// A display whose mode cannot be changed from here: reports the primary screen's
// size and refuses every change.
class FixedResolution final : public DisplayResolution {
public:
    QSize current() const override;
    bool change(int width, int height) override;
};

} // namespace cadernal
