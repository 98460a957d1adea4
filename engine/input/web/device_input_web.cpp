// The browser build's device input: the page's events, which the web window hands to BrowserInput.
#include "engine/input/browser_input.h"

namespace eng {

std::unique_ptr<DeviceInput> CreateDeviceInput(InputQueue& queue, const DeviceInputDesc& desc) {
    return std::make_unique<BrowserInput>(queue, desc);
}

}  // namespace eng
