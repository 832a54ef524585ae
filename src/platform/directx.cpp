// The root object of the DirectX services: it makes the display, the input
// and the sound objects.
#include "platform/directx.h"

namespace pomlets {

std::shared_ptr<DirectDraw7> DirectX7::DirectDrawCreate(const std::string& /*device*/) {
    return std::make_shared<DirectDraw7>();
}

std::shared_ptr<DirectInput> DirectX7::DirectInputCreate() { return std::make_shared<DirectInput>(); }

std::shared_ptr<DirectSound> DirectX7::DirectSoundCreate(const std::string& /*device*/) {
    return std::make_shared<DirectSound>();
}

} // namespace pomlets
