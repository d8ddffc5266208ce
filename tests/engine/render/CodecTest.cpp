/*
 * Checks that pictures survive saving and loading, and that damaged, oversized or unwritable files
 * end in an error instead of a picture. Good files are made with the savers, read back as bytes,
 * then cut, flipped or given a false header and loaded again. Pixels are premultiplied 0xAARRGGBB
 * values throughout, while the files are treated as plain bytes at the offsets the PNG format
 * fixes. Each test has a folder named after itself, which is removed when it ends.
 */
#include "engine/render/Codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace sparkle {
namespace {

namespace fs = std::filesystem;

class CodecTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               (std::string("codec-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A file that cannot be opened gives an empty vector, so callers first assert that saving it
    // succeeded.
    static std::vector<uint8_t> read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The size is separate from the bytes so that a test can write just the beginning of a file.
    // It must not exceed bytes.size(), or the write reads past the end of the vector.
    static void write(const std::string& file, const std::vector<uint8_t>& bytes, size_t size) {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
    }

    // Opaque, translucent and clear pixels, all already premultiplied.
    static std::shared_ptr<Image> sample() {
        auto image = Image::create(5, 3);
        const Color4B colours[] = {
            {255, 0, 0, 255}, {0, 255, 0, 128}, {10, 20, 30, 0}, {200, 100, 50, 77}, {255, 255, 255, 1}};
        // Each row starts one colour further on, and with five columns each row holds all five
        // colours. The clear {10, 20, 30, 0} becomes 0 when premultiplied, since its colour cannot
        // be kept at alpha 0.
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                image->setPixel(x, y, premultiply(colours[(x + y) % 5]));
            }
        }
        return image;
    }

    fs::path dir_;
};

// PNG stores colours that are not premultiplied, so saving divides by alpha and loading multiplies
// again. With rounding to nearest, 200 at alpha 77 premultiplies to 60, is stored as 199 and comes
// back as 60: the premultiplied pixel is exact though the stored colour is not 200.
TEST_F(CodecTest, PngRoundTripIsExact) {
    auto image = sample();
    ASSERT_TRUE(savePng(*image, path("a.png")).ok());
    auto loaded = loadImage(path("a.png"));
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    ASSERT_EQ(loaded.value()->width(), 5);
    ASSERT_EQ(loaded.value()->height(), 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(loaded.value()->pixel(x, y), image->pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_FALSE(loaded.value()->isOpaque());
}

TEST_F(CodecTest, OpaquePngLoadsOpaque) {
    auto image = Image::create(3, 3);
    image->fill(0xff336699u);
    ASSERT_TRUE(savePng(*image, path("opaque.png")).ok());
    auto loaded = loadImage(path("opaque.png"));
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_TRUE(loaded.value()->isOpaque());
    EXPECT_EQ(loaded.value()->pixel(2, 2), 0xff336699u);
}

TEST_F(CodecTest, JpegRoundTripIsClose) {
    auto image = Image::create(32, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The products stay within a byte: x * 4 ends at 124 and y * 8 at 120. A smooth ramp
            // also suits JPEG, which loses most at sharp edges.
            image->setPixel(x, y, premultiply({uint8_t(x * 4), uint8_t(y * 8), 128, 255}));
        }
    }
    ASSERT_TRUE(saveJpeg(*image, path("a.jpg"), 95).ok());
    auto loaded = loadImage(path("a.jpg"));
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    ASSERT_EQ(loaded.value()->width(), 32);
    EXPECT_TRUE(loaded.value()->isOpaque());
    int worst = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            const uint32_t a = image->pixel(x, y), b = loaded.value()->pixel(x, y);
            // Blue, green and red only; alpha is covered by isOpaque above.
            for (int shift : {0, 8, 16}) {
                worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
            }
        }
    }
    // JPEG is lossy, so the worst channel of the whole picture is held to a tolerance rather than
    // to equality.
    EXPECT_LE(worst, 12);

    // Clear pixels come out black.
    ASSERT_TRUE(saveJpeg(*Image::create(8, 8), path("clear.jpg"), 90).ok());
    auto clear = loadImage(path("clear.jpg"));
    ASSERT_TRUE(clear.ok()) << clear.error();
    EXPECT_EQ(clear.value()->pixel(3, 3), 0xff000000u);
}

TEST_F(CodecTest, MissingFileNamesThePath) {
    auto loaded = loadImage(path("absent.png"));
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find(path("absent.png")), std::string::npos) << loaded.error();
}

TEST_F(CodecTest, BrokenFilesGiveErrorsNamingThePath) {
    ASSERT_TRUE(savePng(*sample(), path("good.png")).ok());
    ASSERT_TRUE(saveJpeg(*sample(), path("good.jpg"), 80).ok());
    const auto png = read(path("good.png"));
    const auto jpeg = read(path("good.jpg"));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t size;
    };
    std::vector<Case> cases;
    // The cuts follow the PNG layout: 3 is inside the 8-byte signature, 8 just after it, 20 inside
    // the header chunk and 33 just after that chunk (8 + 25). The closing chunk takes 12 bytes, so
    // size - 13 also cuts the last byte of the chunk before it.
    for (size_t size :
         {size_t(0), size_t(3), size_t(8), size_t(20), size_t(33), png.size() / 2, png.size() - 13}) {
        cases.push_back({"cut.png", png, size});
    }
    // A JPEG ends with a two-byte end marker, so size - 2 drops just that marker.
    for (size_t size : {size_t(3), size_t(10), jpeg.size() / 3, jpeg.size() / 2, jpeg.size() - 2}) {
        cases.push_back({"cut.jpg", jpeg, size});
    }
    auto flipped = png;
    // The length stays right and one byte is wrong. PNG chunks carry a checksum that shows this;
    // JPEG has none, so there is no such case for it.
    flipped[flipped.size() / 2] ^= 0x5a;
    cases.push_back({"flipped.png", flipped, flipped.size()});
    cases.push_back({"text.png", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}, 5});
    for (const auto& c : cases) {
        write(path(c.name), c.bytes, c.size);
        auto loaded = loadImage(path(c.name));
        EXPECT_FALSE(loaded.ok()) << c.name << " cut at " << c.size;
        EXPECT_NE(loaded.error().find(path(c.name)), std::string::npos) << loaded.error();
    }
    // No bytes at all is an error too, even with a null pointer.
    EXPECT_FALSE(decodeImage(nullptr, 0).ok());
}

// The PNG with its header claiming another size (the IHDR chunk's CRC made to match).
std::vector<uint8_t> withClaimedSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    // PNG numbers are stored with the high byte first: 8192 is 0x2000 and goes in as 00 00 20 00.
    auto put = [&png](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
        }
    };
    // The signature takes 8 bytes, the chunk length 4 and the chunk type 4, so the width starts at
    // 16 and the height at 20. The picture must be at least 33 bytes long for these writes to stay
    // inside it.
    put(16, width);
    put(20, height);
    uint32_t crc = 0xffffffffu;
    // The checksum covers the 4 type bytes and 13 data bytes, 12 to 28, but not the length before
    // them. It is the usual CRC-32, taken one bit at a time.
    for (size_t i = 12; i < 29; ++i) { // chunk type and data
        crc ^= png[i];
        for (int bit = 0; bit < 8; ++bit) {
            // When the low bit is 1, 0 - 1 wraps to all ones and lets the polynomial through; when
            // it is 0 the mask is 0 and only the shift remains.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    // CRC-32 ends by inverting the bits. A wrong value here would get the file refused for its
    // checksum and not for its size.
    put(29, ~crc);
    return png;
}

TEST_F(CodecTest, PicturesLargerThanTheLimitAreRefusedBeforeTheyAreAllocated) {
    ASSERT_TRUE(savePng(*sample(), path("good.png")).ok());
    const auto png = read(path("good.png"));
    // The sizes include a long side with few pixels (4097 x 1) and a large area with no side above
    // 4096 (4096 x 4096, or 16777216 pixels). The message is checked because the data does not fit
    // the claimed size either and could fail for that reason.
    for (auto [width, height] :
         {std::pair{8192u, 8192u}, std::pair{4097u, 1u}, std::pair{1u, 100000u}, std::pair{4096u, 4096u}}) {
        SCOPED_TRACE(::testing::Message() << width << "x" << height);
        const auto claimed = withClaimedSize(png, width, height);
        write(path("large.png"), claimed, claimed.size());
        auto loaded = loadImage(path("large.png"));
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error().find("too large"), std::string::npos) << loaded.error();
    }
    // The header patch itself is sound: the real size still loads.
    const auto same = withClaimedSize(png, 5, 3);
    write(path("same.png"), same, same.size());
    EXPECT_TRUE(loadImage(path("same.png")).ok());
}

TEST_F(CodecTest, AChunkClaimingMoreThanTheFileHoldsIsRefusedBeforeItIsAllocated) {
    // Found by fuzzing: a 3 x 2 picture whose palette chunk claims 0x73737373 bytes made
    // the PNG reader allocate 1.9 GB for it.
    auto image = loadImage(SPARKLE_FUZZ_CORPUS "/picture/regressions/palette-chunk-claims-1.9GB.png");
    ASSERT_FALSE(image.ok());
    // 1936946035 is 0x73737373 in decimal.
    EXPECT_NE(image.error().find("chunk \"sPLT\" claims 1936946035 bytes"), std::string::npos)
        << image.error();
    // Every cut of a sound picture inside a chunk is refused the same way, with no allocation.
    ASSERT_TRUE(savePng(*sample(), path("good.png")).ok());
    const auto png = read(path("good.png"));
    // Byte 20 is inside the header chunk's data, 30 inside its checksum, and the last cut takes
    // one byte off the closing chunk's checksum. A chunk whose data is complete but whose checksum
    // is not must therefore be refused as well.
    for (size_t size : {size_t(20), size_t(30), png.size() - 1}) {
        write(path("cut.png"), png, size);
        auto cut = loadImage(path("cut.png"));
        ASSERT_FALSE(cut.ok()) << size;
        EXPECT_NE(cut.error().find("claims"), std::string::npos) << cut.error();
    }
}

TEST_F(CodecTest, SavingWhereNothingCanBeWrittenFails) {
    // The savers do not create the parent folder; they report the path they were given.
    const std::string nowhere = path("missing-folder/a.png");
    const Status png = savePng(*sample(), nowhere);
    ASSERT_FALSE(png.ok());
    EXPECT_NE(png.error().find(nowhere), std::string::npos) << png.error();
    EXPECT_FALSE(saveJpeg(*sample(), path("missing-folder/a.jpg"), 90).ok());
    // A picture of no pixels can be created but not saved.
    EXPECT_FALSE(savePng(*Image::create(0, 0), path("empty.png")).ok());
}

} // namespace
} // namespace sparkle
