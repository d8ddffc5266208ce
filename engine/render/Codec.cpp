/*
 * Converts between PNG or JPEG bytes and the premultiplied 32-bit pixels an Image holds. Loading
 * reads the whole file, picks a decoder by signature and checks the claimed size before pixels are
 * allocated. PNG keeps straight alpha, so decoding premultiplies and saving divides again; JPEG
 * has no alpha and needs neither. Both savers encode completely in memory and only then write the
 * file, so an encoding error leaves an existing file untouched.
 */
#include "engine/render/Codec.h"

#include "engine/render/Kernels.h"

#include "engine/platform/AtomicFile.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace sparkle {

namespace {

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Larger pictures than this are refused rather than allocated (a broken header can claim anything).
bool usableSize(uint64_t width, uint64_t height) {
    // Callers pass values that fit in 32 bits, so the 64-bit product cannot wrap around.
    return width > 0 && height > 0 && width <= MAX_PICTURE_SIDE && height <= MAX_PICTURE_SIDE &&
           width * height <= MAX_PICTURE_PIXELS;
}

bool isPng(const uint8_t* data, size_t size) {
    // The size is tested first, so a short buffer is never read past its end.
    return size >= sizeof(PNG_SIGNATURE) && std::memcmp(data, PNG_SIGNATURE, sizeof(PNG_SIGNATURE)) == 0;
}

bool isJpeg(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}

// libpng allocates a chunk's claimed length before it reads the chunk: a 139-byte file whose
// unknown chunk claims 1.9 GB gets 1.9 GB. Every chunk must fit in the bytes there are.
Status checkPngChunks(const uint8_t* data, size_t size) {
    // Starts behind the signature, so the caller must have checked it with isPng. Fewer than 8
    // bytes at the end are no chunk header and are left for libpng to judge.
    size_t at = sizeof(PNG_SIGNATURE);
    while (at + 8 <= size) {
        // PNG stores lengths with the highest byte first.
        const uint64_t length = (uint64_t{data[at]} << 24) | (uint64_t{data[at + 1]} << 16) |
                                (uint64_t{data[at + 2]} << 8) | data[at + 3];
        const std::string type(reinterpret_cast<const char*>(data + at + 4), 4);
        // Length, type, data, CRC.
        const size_t left = at + 12 > size ? 0 : size - at - 12;
        // In a file of 139 bytes a chunk at 33 has 139 - 33 - 12 = 94 bytes left: a claim of 94
        // passes, 95 is refused. The first test is still needed for an empty chunk whose CRC is
        // cut off, where length and left are both 0.
        if (at + 12 > size || length > left) {
            std::string shown;
            for (char c : type) {
                // The type comes from the file and may hold control characters, which must not
                // reach the message.
                shown.push_back(c >= 0x20 && c < 0x7f ? c : '?');
            }
            return Error{"broken PNG: chunk \"" + shown + "\" claims " + std::to_string(length) +
                         " bytes, the file has " + std::to_string(left) + " left"};
        }
        // The length was found to fit, so the position never passes the end of the data.
        at += 12 + static_cast<size_t>(length);
        if (type == "IEND") {
            break;
        }
    }
    return Status::success();
}

// Memory order B, G, R, A is the little-endian uint32_t 0xAARRGGBB the images hold.
Result<std::shared_ptr<Image>> decodePng(const uint8_t* data, size_t size) {
    if (Status chunks = checkPngChunks(data, size); !chunks) {
        return Error{chunks.error()};
    }
    png_image png;
    // libpng requires a zeroed structure with its version set before reading begins.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        return Error{std::string("broken PNG: ") + png.message};
    }
    // Only the header has been read so far, so an oversized picture is refused before its pixels
    // are allocated.
    if (!usableSize(png.width, png.height)) {
        png_image_free(&png);
        return Error{"PNG too large"};
    }
    // Set after the header is read, because that step fills in the file's own format. libpng then
    // converts whatever the file holds, palette and grey included, to these four bytes.
    png.format = PNG_FORMAT_BGRA;
    auto image = Image::createUnfilled(static_cast<int>(png.width), static_cast<int>(png.height));
    // A row stride of 0 means rows packed without gaps. The image starts unfilled, so it may be
    // returned only when this succeeds.
    if (!png_image_finish_read(&png, nullptr, image->pixels(), 0, nullptr)) {
        std::string message = std::string("broken PNG: ") + png.message;
        png_image_free(&png);
        return Error{message};
    }
    // The pass that premultiplies also reports whether the picture is opaque, which becomes the
    // image's hint.
    const bool opaque =
        kernels::premultiplyPixels(image->pixels(), static_cast<size_t>(image->width()) * image->height());
    image->setOpaqueHint(opaque);
    return image;
}

Result<std::shared_ptr<Image>> decodeJpeg(const uint8_t* data, size_t size) {
    tjhandle handle = tjInitDecompress();
    if (!handle) {
        return Error{"cannot start the JPEG decoder"};
    }
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    auto fail = [&](const char* what) {
        // The error text belongs to the decoder, so it is copied before the handle is destroyed.
        std::string message = std::string(what) + ": " + tjGetErrorStr2(handle);
        tjDestroy(handle);
        return Error{message};
    };
    // Reads the size alone, so that it can be checked before the pixels are allocated.
    if (tjDecompressHeader3(handle, data, static_cast<unsigned long>(size), &width, &height, &subsampling,
                            &colorspace) != 0) {
        return fail("broken JPEG header");
    }
    if (width <= 0 || height <= 0 ||
        !usableSize(static_cast<uint64_t>(width), static_cast<uint64_t>(height))) {
        tjDestroy(handle);
        return Error{"JPEG has an unusable size"};
    }
    auto image = Image::createUnfilled(width, height);
    // A truncated stream only warns in the decoder; for us it is broken all the same.
    if (tjDecompress2(handle, data, static_cast<unsigned long>(size),
                      reinterpret_cast<unsigned char*>(image->pixels()), width, width * 4, height, TJPF_BGRA,
                      TJFLAG_STOPONWARNING) != 0) {
        return fail("broken JPEG");
    }
    tjDestroy(handle);
    // JPEG carries no transparency and the decoder sets alpha to 255, so the pixels already count
    // as premultiplied.
    image->setOpaqueHint(true);
    return image;
}

Status writeFile(const std::string& path, const void* data, size_t size) {
    // Whole or not at all: a full disk must not leave half a picture over the old one.
    return writeFileAtomically(path, data, size);
}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    // libpng calls this many times per picture, each time with the next piece; the pointer is the
    // vector given to png_set_write_fn.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but a null callback would make libpng use its own, which takes the
// pointer for a FILE.
void flushNothing(png_structp) {}

// An error handler must not return to libpng. The message is stored first, then the jump lands at
// the setjmp in encodePng.
void recordError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Rows of B, G, R (and A) bytes. A light compression and the UP filter (none for opaque
// pictures) keep both writing and later reading fast; screenshots are written often.
// Nothing with a destructor lives in this frame: libpng leaves it by longjmp on errors.
bool encodePng(const uint8_t* rows, int width, int height, bool alpha, std::vector<uint8_t>& out,
               std::string& message) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, recordError, ignoreWarning);
    if (!png) {
        message = "cannot start the PNG encoder";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 at first; a later libpng error comes back here with 1, so this block is the
    // cleanup for all of them. The output and message belong to the caller and outlive the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // Still empty when the info structure could not be created without an error being
        // reported.
        if (message.empty()) {
            message = "cannot start the PNG encoder";
        }
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, alpha ? PNG_FILTER_UP : PNG_FILTER_NONE);
    // The rows hold blue first while PNG stores red first; libpng swaps them as it writes.
    png_set_bgr(png);
    png_write_info(png, info);
    // Rows are packed: an opaque picture 5 pixels wide has 15 bytes per row, and row 2 starts at
    // byte 30.
    const size_t rowBytes = static_cast<size_t>(width) * (alpha ? 4 : 3);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rows + static_cast<size_t>(y) * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

Result<std::shared_ptr<Image>> decodeImage(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0) {
        return Error{"no picture data"};
    }
    if (isPng(data, size)) {
        return decodePng(data, size);
    }
    if (isJpeg(data, size)) {
        return decodeJpeg(data, size);
    }
    return Error{"neither PNG nor JPEG"};
}

Result<std::shared_ptr<Image>> loadImage(const std::string& path) {
    // Opened at the end, so the position is the file's length.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return Error{"cannot open picture " + path};
    }
    // In one read: a byte at a time through a stream iterator costs as much as decoding.
    const std::streamoff length = in.tellg();
    if (length < 0) {
        return Error{"cannot read picture " + path};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    in.seekg(0);
    // Fails as well when the file has become shorter since its length was taken. An empty file
    // passes and is refused by decodeImage.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) {
        return Error{"cannot read picture " + path};
    }
    auto decoded = decodeImage(bytes.data(), bytes.size());
    if (!decoded) {
        // The decoders see only bytes, so the path is added here.
        return Error{decoded.error() + " in " + path};
    }
    return decoded;
}

Status savePng(const Image& image, const std::string& path) {
    if (image.empty()) {
        return Error{"cannot save an empty picture as " + path};
    }
    const size_t count = static_cast<size_t>(image.width()) * image.height();
    std::vector<uint32_t> straight(count);
    const uint32_t* p = image.pixels();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t v = p[i];
        // At alpha 255 premultiplied and straight colours are equal, so the division is skipped.
        if (v >> 24 == 255) {
            straight[i] = v;
        } else {
            // Undoes the premultiplication: red 64 at alpha 128 becomes about 128, since 64 * 255
            // / 128 is 127.5.
            const Color4B c = unpremultiply(v);
            straight[i] = (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        }
    }
    const bool opaque = image.isOpaque();
    std::vector<uint8_t> rgb;
    const uint8_t* rows = reinterpret_cast<const uint8_t*>(straight.data());
    if (opaque) {
        rgb.resize(count * 3);
        for (size_t i = 0; i < count; ++i) {
            // The low three bytes are blue, green and red in memory: 0xff102030 gives 30, 20, 10
            // in hex, and the alpha is dropped.
            std::memcpy(&rgb[i * 3], &straight[i], 3);
        }
        rows = rgb.data();
    }
    std::vector<uint8_t> encoded;
    std::string message;
    // The rows point into one of the two vectors above, which must live until this returns.
    if (!encodePng(rows, image.width(), image.height(), !opaque, encoded, message)) {
        return Error{"cannot encode PNG " + path + ": " + message};
    }
    const size_t size = encoded.size();
    return writeFile(path, encoded.data(), size);
}

// A quality outside 1 to 100 is clamped, not refused: 0 counts as 1 and 150 as 100. The buffer
// size and the compression must name the same subsampling, or the bound would not hold.
Result<std::vector<uint8_t>> encodeJpeg(const Image& image, int quality) {
    if (image.empty()) {
        return Error{"cannot encode an empty picture"};
    }
    tjhandle handle = tjInitCompress();
    if (!handle) {
        return Error{"cannot start the JPEG encoder"};
    }
    // Into a buffer big enough for any quality, so the encoder never reallocates.
    std::vector<uint8_t> out(tjBufSize(image.width(), image.height(), TJSAMP_420));
    unsigned char* encoded = out.data();
    // Goes in as the capacity and comes back as the bytes really used, to which the vector is cut
    // below.
    unsigned long size = static_cast<unsigned long>(out.size());
    // Premultiplied channels with alpha ignored are exactly the picture over black.
    const int rc = tjCompress2(handle, reinterpret_cast<const unsigned char*>(image.pixels()), image.width(),
                               image.width() * 4, image.height(), TJPF_BGRX, &encoded, &size, TJSAMP_420,
                               std::clamp(quality, 1, 100), TJFLAG_FASTDCT | TJFLAG_NOREALLOC);
    if (rc != 0) {
        std::string message = std::string("cannot encode JPEG: ") + tjGetErrorStr2(handle);
        tjDestroy(handle);
        return Error{message};
    }
    tjDestroy(handle);
    out.resize(size);
    return out;
}

Status saveJpeg(const Image& image, const std::string& path, int quality) {
    // Tested here too, so that the error can name the path.
    if (image.empty()) {
        return Error{"cannot save an empty picture as " + path};
    }
    Result<std::vector<uint8_t>> encoded = encodeJpeg(image, quality);
    if (!encoded) {
        return Error{encoded.error() + " for " + path};
    }
    return writeFile(path, encoded.value().data(), encoded.value().size());
}

} // namespace sparkle
