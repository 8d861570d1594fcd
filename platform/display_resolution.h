#pragma once

#include <QSize>

#include <memory>

namespace cadernal {

// The primary display's resolution: read it and switch it for this session only
// (colour depth and refresh rate are left as they are).
class DisplayResolution {
public:
    virtual ~DisplayResolution() = default;

    virtual QSize current() const = 0;
    // Switches to width × height; answers whether the display took it.
    virtual bool change(int width, int height) = 0;
};

// The display of the running session: XRandR under an X session that has it,
// otherwise the primary screen's size with no way to change it.
std::unique_ptr<DisplayResolution> SessionDisplayResolution();

} // namespace cadernal
