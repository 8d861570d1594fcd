/*
 * Reads and sets the screen size through XRandR, on an X connection this object owns. open
 * connects and checks for the extension, closing the connection when the extension is absent.
 * current and change each fetch a fresh screen configuration through ScreenConfig and free it when
 * they return.
 */
#include "platform/xrandr_resolution.h"

// X11 headers define macros (None, Bool, Status) that clash with Qt's names, so
// they come last and only here.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace cadernal {

namespace {

// The screen configuration of the default screen, released when it goes out of scope.
class ScreenConfig {
public:
    explicit ScreenConfig(Display* display)
        : root_(DefaultRootWindow(display)), config_(XRRGetScreenInfo(display, root_)) {}
    ~ScreenConfig() {
        if (config_ != nullptr)
            XRRFreeScreenConfigInfo(config_);
    }
    ScreenConfig(const ScreenConfig&) = delete;
    ScreenConfig& operator=(const ScreenConfig&) = delete;

    Window root() const { return root_; }
    XRRScreenConfiguration* get() const { return config_; }

private:
    Window root_;                    // the screen's root window
    XRRScreenConfiguration* config_; // null when the server gave none
};

} // namespace

std::unique_ptr<XRandrResolution> XRandrResolution::open() {
    // A null display name makes Xlib use the DISPLAY environment variable.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return nullptr;
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<XRandrResolution>(new XRandrResolution(display));
}

XRandrResolution::~XRandrResolution() {
    XCloseDisplay(display_);
}

QSize XRandrResolution::current() const {
    ScreenConfig config(display_);
    if (config.get() == nullptr)
        return {};
    Rotation rotation = 0;
    const SizeID index = XRRConfigCurrentConfiguration(config.get(), &rotation);
    int count = 0;
    const XRRScreenSize* sizes = XRRConfigSizes(config.get(), &count);
    // An index beyond the size list answers an empty size rather than reading past the list.
    if (index >= count)
        return {};
    return {sizes[index].width, sizes[index].height};
}

bool XRandrResolution::change(int width, int height) {
    ScreenConfig config(display_);
    if (config.get() == nullptr)
        return false;
    Rotation rotation = 0;
    // Only the current rotation is kept from this call, so changing the size never turns the
    // screen.
    XRRConfigCurrentConfiguration(config.get(), &rotation);
    int count = 0;
    const XRRScreenSize* sizes = XRRConfigSizes(config.get(), &count);
    for (int i = 0; i < count; ++i) {
        // The first listed size matching both width and height is used. With no match nothing is
        // sent and the answer is false.
        if (sizes[i].width == width && sizes[i].height == height) {
            const Status status = XRRSetScreenConfig(display_, config.get(), config.root(),
                                                     static_cast<SizeID>(i), rotation, CurrentTime);
            // XSync waits until the server has handled the request before the answer is returned.
            XSync(display_, False);
            return status == RRSetConfigSuccess;
        }
    }
    return false;
}

} // namespace cadernal
