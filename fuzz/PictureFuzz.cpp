// Picture decoding (PNG and JPEG): any bytes give a picture within the size limits or an error.

#include "engine/render/Codec.h"
#include "engine/render/Image.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sparkle::fuzz::quietLog();
    sparkle::Result<std::shared_ptr<sparkle::Image>> image = sparkle::decodeImage(data, size);
    if (image && (image.value()->width() > sparkle::MAX_PICTURE_SIDE ||
                  image.value()->height() > sparkle::MAX_PICTURE_SIDE)) {
        __builtin_trap();
    }
    return 0;
}
