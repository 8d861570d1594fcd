#pragma once

#include "platform/display_resolution.h"

struct _XDisplay;

namespace cadernal {

// The X session's primary screen through the XRandR extension.
class XRandrResolution final : public DisplayResolution {
public:
    // Connects to the session's X server; null when there is none or it lacks XRandR.
    static std::unique_ptr<XRandrResolution> open();
    ~XRandrResolution() override;
    XRandrResolution(const XRandrResolution&) = delete;
    XRandrResolution& operator=(const XRandrResolution&) = delete;

    QSize current() const override;
    bool change(int width, int height) override;

private:
    explicit XRandrResolution(_XDisplay* display) : display_(display) {}

    _XDisplay* display_; // our own connection to the X server, closed on destruction
};

} // namespace cadernal
