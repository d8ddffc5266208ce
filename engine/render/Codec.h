#pragma once
// Reading pictures from PNG or JPEG (told apart by their first bytes) and writing PNG and JPEG.
// A missing, corrupt or truncated file gives an error naming the path; nothing throws.

#include "engine/base/Result.h"
#include "engine/render/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sparkle {

Result<std::shared_ptr<Image>> loadImage(const std::string& path);
Result<std::shared_ptr<Image>> decodeImage(const uint8_t* data, size_t size);

Status savePng(const Image& image, const std::string& path);
// Transparent pixels come out as if drawn over black. Quality runs from 1 to 100.
Status saveJpeg(const Image& image, const std::string& path, int quality);
// The same file's bytes, in memory.
Result<std::vector<uint8_t>> encodeJpeg(const Image& image, int quality);

} // namespace sparkle
