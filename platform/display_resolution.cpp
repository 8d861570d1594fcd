/*
 * Picks the display backend for the session: XRandR when it is built in, the platform is xcb and
 * it opens; otherwise a fixed resolution that cannot be changed.
 */
#include "platform/display_resolution.h"

#include "platform/fixed_resolution.h"

#include <QGuiApplication>

#ifdef CADERNAL_HAVE_XRANDR
#include "platform/xrandr_resolution.h"
#endif

namespace cadernal {

std::unique_ptr<DisplayResolution> SessionDisplayResolution() {
#ifdef CADERNAL_HAVE_XRANDR
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto xrandr = XRandrResolution::open())
            return xrandr;
    }
#endif
    return std::make_unique<FixedResolution>();
}

} // namespace cadernal
