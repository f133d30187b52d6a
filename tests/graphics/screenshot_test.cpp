// Screenshots: read-back layout, the PNG written through a temporary file, the capture's life from request to
// result (with a scripted read-back and an injected clock), and a real frame saved and decoded again.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "graphics/renderer.hpp"
#include "graphics/screenshot.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "graphics/support/log_capture.hpp"
#include "support/wait_until.hpp"

namespace kemu::graphics {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Pixels are packed tightly, 4 bytes each, top row first. After a file that cannot be opened or
// parsed, the size stays 0 x 0 and the pixels empty.
struct Decoded {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Reads a PNG in the two steps of libpng's simplified interface: the first call reads the header,
// the second the pixels. Failures are recorded without ending the test, so callers check the size
// before they index.
Decoded decode(const fs::path& path) {
    png_image image{};
    // libpng refuses the structure unless the version is set before the first call.
    image.version = PNG_IMAGE_VERSION;
    Decoded out;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        ADD_FAILURE() << path << ": " << image.message;
        return out;
    }
    // Has to be set between the two calls and before the buffer is sized, because PNG_IMAGE_SIZE
    // depends on the chosen format.
    image.format = PNG_FORMAT_RGBA;
    out.width = image.width;
    out.height = image.height;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without gaps. No background colour is needed, as the alpha
    // channel is kept.
    if (png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) ADD_FAILURE() << image.message;
    return out;
}

// A directory of its own per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        // This is null outside a running test, so a TempDir can be made only in a test body or as
        // a member of a fixture.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs apart and the names keep tests apart. Two of these
        // alive in one test would share a path, and the first to go would delete the other's
        // files.
        m_path = fs::temp_directory_path() /
                 ("vandel-shot-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // Clears what an aborted run with the same process id may have left.
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempDir() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Looks at the direct entries only, not into subdirectories. A missing directory counts as having
// none, where the iterator would throw.
bool any_part_file(const fs::path& dir) {
    if (!fs::exists(dir)) return false;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().string().ends_with(".part.png")) return true;
    }
    return false;
}

TEST(CaptureLayout, RowsArePaddedTo256BytesAndUnpaddedOnReadBack) {
    struct Case {
        std::uint32_t width, padded;
    };
    // A row is 4 bytes per pixel, rounded up to a multiple of 256. 1280 pixels give 5120, already
    // a multiple; 1366 give 5464, rounded up to 5632; 65 give 260, rounded up to 512.
    for (const Case& c : {Case{1280, 5120}, Case{1366, 5632}, Case{1, 256}, Case{64, 256}, Case{65, 512}}) {
        EXPECT_EQ(capture_padded_row(c.width), c.padded) << c.width;
    }

    // Two rows of three pixels in 256-byte rows, with junk in the padding.
    std::vector<std::uint8_t> mapped(512, 0xEE);
    for (std::uint8_t y = 0; y < 2; ++y) {
        for (std::uint8_t x = 0; x < 3; ++x) {
            // The first byte encodes the position, so pixel (2, 1) starts with 12, and alpha
            // repeats x. A pixel copied from the wrong place is then recognisable.
            const std::uint8_t px[4] = {static_cast<std::uint8_t>(10 * y + x), 100, 200, static_cast<std::uint8_t>(x)};
            std::copy(px, px + 4, mapped.begin() + y * 256 + x * 4);
        }
    }
    const std::vector<std::uint8_t> rgba = readback_to_rgba(mapped, 3, 2, 256, false);
    ASSERT_EQ(rgba.size(), 24u);
    // Byte 12 is where the second row starts once the padding is gone (3 pixels of 4 bytes). Any
    // 0xEE here would mean that padding was copied.
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin() + 12, rgba.begin() + 16), (std::vector<std::uint8_t>{10, 100, 200, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin() + 20, rgba.end()), (std::vector<std::uint8_t>{12, 100, 200, 2}));

    // BGRA frames: red and blue trade places, alpha stays.
    const std::vector<std::uint8_t> swapped = readback_to_rgba(mapped, 3, 2, 256, true);
    EXPECT_EQ(std::vector<std::uint8_t>(swapped.begin() + 20, swapped.end()), (std::vector<std::uint8_t>{200, 100, 12, 2}));

    // A short buffer leaves zeros instead of reading past its end.
    const std::vector<std::uint8_t> short_rgba = readback_to_rgba(std::span(mapped).first(260), 3, 2, 256, false);
    EXPECT_EQ(short_rgba[12], 10);
    EXPECT_EQ(short_rgba[16], 0);
    EXPECT_EQ(short_rgba[23], 0);
}

TEST(CaptureSave, WritesThePixelsAndNeverLeavesAPartialFile) {
    TempDir dir;
    // Six pixels with several alpha values, among them 128 and 4. They must come back byte for
    // byte, so the colours may not be multiplied by alpha on the way.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 9, 9, 9, 9, 7, 7, 7, 7};
    const fs::path target = dir.path() / "shot.png";
    ASSERT_TRUE(save_capture_png(target, rgba, 3, 2).has_value());
    const Decoded back = decode(target);
    EXPECT_EQ(back.width, 3u);
    EXPECT_EQ(back.height, 2u);
    EXPECT_EQ(back.rgba, rgba);
    EXPECT_FALSE(any_part_file(dir.path()));

    // Missing directory: the temporary file cannot be made.
    const auto missing = save_capture_png(dir.path() / "nowhere" / "shot.png", rgba, 3, 2);
    ASSERT_FALSE(missing.has_value());
    EXPECT_NE(missing.error().find("No such file or directory"), std::string::npos) << missing.error();

    // The rename fails (the target is a directory): the partial file is removed, the directory untouched.
    fs::create_directory(dir.path() / "taken.png");
    EXPECT_FALSE(save_capture_png(dir.path() / "taken.png", rgba, 3, 2).has_value());
    EXPECT_TRUE(fs::is_directory(dir.path() / "taken.png"));
    EXPECT_FALSE(any_part_file(dir.path()));

    // Fewer bytes than the size claims is refused before anything is written.
    EXPECT_FALSE(save_capture_png(dir.path() / "short.png", std::span(rgba).first(20), 3, 2).has_value());
    EXPECT_FALSE(fs::exists(dir.path() / "short.png"));
}

// ---- The capture's life, with a scripted read-back ----

struct Script {
    CaptureBuffer::Status status = CaptureBuffer::Status::Pending;
    bool readable = true;
};

// Stands in for a GPU read-back buffer. It keeps a reference to the script, not a copy, so a
// change made after the capture started is seen at the next poll; the script must outlive the
// buffer's use.
class ScriptedBuffer final : public CaptureBuffer {
public:
    ScriptedBuffer(Script& script, std::uint32_t padded_row, std::uint32_t height)
        : m_script(script), m_bytes(static_cast<std::size_t>(padded_row) * height, 0) {
        // Pixel (x, y) is (x, y, 7, 255).
        for (std::uint32_t y = 0; y < height; ++y) {
            // Runs over the whole padded row, so the padding holds plausible pixels too. A reader
            // that fails to skip it gets wrong x values rather than zeros.
            for (std::uint32_t x = 0; x < padded_row / 4; ++x) {
                std::uint8_t* p = &m_bytes[y * padded_row + x * 4];
                p[0] = static_cast<std::uint8_t>(x);
                p[1] = static_cast<std::uint8_t>(y);
                p[2] = 7;
                p[3] = 255;
            }
        }
    }
    // Nothing to do: whether the mapping is complete comes from the script alone.
    void request_mapping() override {}
    Status poll() override { return m_script.status; }
    std::optional<std::vector<std::uint8_t>> read() override {
        // The case where mapping succeeds but the bytes cannot be had.
        if (!m_script.readable) return std::nullopt;
        return m_bytes;
    }

private:
    Script& m_script;
    std::vector<std::uint8_t> m_bytes;
};

// The capture driven frame by frame without a GPU: the copy before presenting, then mapping and polling.
class CaptureLife : public ::testing::Test {
protected:
    void frame(std::uint32_t width = 5, std::uint32_t height = 3) { frame_on(capture, width, height); }
    void frame_on(ScreenCapture& capture, std::uint32_t width = 5, std::uint32_t height = 3) {
        // The callback runs when a waiting request is taken up and receives the padded row size.
        // Noting it shows both how many captures were started and how wide each was.
        capture.start(width, height, false, [&](std::uint32_t padded_row) {
            started.push_back(padded_row);
            return std::make_unique<ScriptedBuffer>(script, padded_row, height);
        });
        capture.begin_mapping();
        capture.poll();
    }

    // Polls (as frames do) until `n` results are in, for at most 20 s of real time.
    void settle(std::size_t n) {
        vandel::testing::wait_until([&] {
            capture.poll();
            return capture.results().size() >= n;
        }, 20s);
    }

    // Declared before capture, which is built with it, since members are initialised in this
    // order. It moves only when a test advances it, so the real time spent in settle cannot
    // trigger the 5 s time-out.
    base::ManualClock clock;
    ScreenCapture capture{5s, clock};
    Script script;
    std::vector<std::uint32_t> started;  // padded row of each capture started
    TempDir dir;
};

TEST_F(CaptureLife, SavesTheReadBackPixelsAsPng) {
    testing::LogCapture log;
    const fs::path target = dir.path() / "a.png";
    EXPECT_FALSE(capture.pending());
    capture.request(target.string());
    // Pending starts with the request itself, before any frame has taken it up, and lasts until
    // the result is in.
    EXPECT_TRUE(capture.pending());
    frame();  // copy recorded, mapping requested, not yet done
    EXPECT_TRUE(capture.results().empty());
    // The buffer was made in the frame before; it sees this change because it reads the script at
    // each poll.
    script.status = CaptureBuffer::Status::Ready;
    frame();  // read back; the saver thread runs
    settle(1);
    ASSERT_EQ(capture.results().size(), 1u);
    EXPECT_EQ(capture.results()[0].path, target.string());
    EXPECT_EQ(capture.results()[0].state, CaptureState::Saved);
    EXPECT_FALSE(capture.pending());

    const Decoded back = decode(target);
    ASSERT_EQ(back.width, 5u);
    ASSERT_EQ(back.height, 3u);
    // The last pixel, x = 4 and y = 2, at byte (2 * 5 + 4) * 4 = 56. Its value shows that each
    // 256-byte row was cut to the 20 bytes of five pixels.
    const std::uint8_t* last = &back.rgba[(2 * 5 + 4) * 4];
    EXPECT_EQ(std::vector<std::uint8_t>(last, last + 4), (std::vector<std::uint8_t>{4, 2, 7, 255}));
    const auto infos = log.lines_at(spdlog::level::info);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0], "capture: frame saved path=" + target.string());
}

TEST_F(CaptureLife, QueuedRequestsAreCapturedOnePerFrameOldestFirst) {
    script.status = CaptureBuffer::Status::Ready;
    for (const char* name : {"1.png", "2.png", "3.png"}) capture.request((dir.path() / name).string());
    // Three requests are waiting, but this frame starts one capture only. Each frame has a
    // different width, so the recorded row sizes tell which frame served which capture.
    frame(1366, 2);
    EXPECT_EQ(started, (std::vector<std::uint32_t>{5632}));
    frame(1280, 2);
    frame(64, 2);
    EXPECT_EQ(started, (std::vector<std::uint32_t>{5632, 5120, 256}));
    settle(3);
    ASSERT_EQ(capture.results().size(), 3u);
    std::vector<std::string> paths;
    for (const auto& r : capture.results()) paths.push_back(fs::path(r.path).filename().string());
    // Saves may finish in any order; each lands once and the first is the 1366-pixel-wide frame.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"1.png", "2.png", "3.png"}));
    // Ties the oldest request to the first frame, which the sorted names alone would not show.
    EXPECT_EQ(decode(dir.path() / "1.png").width, 1366u);
}

TEST_F(CaptureLife, FailuresEndInFailedWithTheirWarning) {
    struct Case {
        const char* what;
        CaptureBuffer::Status status;
        bool readable;
        std::chrono::nanoseconds wait;
        const char* warning;
    };
    const Case cases[] = {
        {"mapping fails", CaptureBuffer::Status::Failed, true, 0s, "capture: buffer mapping failed path="},
        {"mapping never completes", CaptureBuffer::Status::Pending, true, 5s + 1ns,
         "capture: readback timed out, abandoning path="},
        {"mapped bytes unavailable", CaptureBuffer::Status::Ready, false, 0s, "capture: mapped range unavailable path="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::LogCapture log;
        // Hides the fixture's capture on purpose: with a new one per case, results of earlier
        // cases do not add to the count.
        ScreenCapture capture{5s, clock};
        script = {c.status, c.readable};
        const std::string path = (dir.path() / "x.png").string();
        capture.request(path);
        // A second request waits behind the failing one, to show at the end that a failure does
        // not block the queue.
        capture.request((dir.path() / "next.png").string());
        // With a wait of 0 s, the poll inside this frame already ends the capture as failed.
        frame_on(capture);
        if (c.wait > 0s) {
            // Exactly the time-out is still within it.
            clock.advance(5s);
            capture.poll();
            EXPECT_TRUE(capture.results().empty());
            // The remaining 1 ns takes the clock just past the limit, so the capture is given up
            // only when more than 5 s have gone by.
            clock.advance(c.wait - 5s);
            capture.poll();
        }
        ASSERT_EQ(capture.results().size(), 1u);
        EXPECT_EQ(capture.results()[0].state, CaptureState::Failed);
        const auto warnings = log.lines_at(spdlog::level::warn);
        ASSERT_EQ(warnings.size(), 1u);
        // Compared in full, so the warning must name the failed request and not the one waiting
        // behind it.
        EXPECT_EQ(warnings[0], c.warning + path);
        EXPECT_FALSE(fs::exists(path));
        // The next request starts on the next frame.
        started.clear();
        frame_on(capture);
        EXPECT_EQ(started.size(), 1u);
    }
}

TEST_F(CaptureLife, MissingTargetDirectoryFailsTheSaveWithoutLeftovers) {
    testing::LogCapture log;
    script.status = CaptureBuffer::Status::Ready;
    const fs::path missing = dir.path() / "gone";
    capture.request((missing / "shot.png").string());
    frame();
    // Unlike the failures above, this one arises while saving, after a good read-back, so the
    // result has to be waited for.
    settle(1);
    ASSERT_EQ(capture.results().size(), 1u);
    EXPECT_EQ(capture.results()[0].state, CaptureState::Failed);
    const auto warnings = log.lines_at(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("capture: save failed e=")) << warnings[0];
    EXPECT_FALSE(any_part_file(dir.path()));
    // A failed save must not have created the directory either.
    EXPECT_FALSE(fs::exists(missing));
}

TEST(CaptureTimeout, SoftwareAdaptersWaitLonger) {
    EXPECT_EQ(capture_timeout(false), 5s);
    EXPECT_EQ(capture_timeout(true), 120s);
}

TEST(CaptureResults, KeepTheLast32) {
    ScreenCapture capture(5s);
    // finish records a result directly, without a request or a frame. Of 40 results the oldest 8,
    // numbers 0 to 7, are dropped, so the list begins with shot-8.
    for (int i = 0; i < 40; ++i) capture.finish("shot-" + std::to_string(i), CaptureState::Saved);
    ASSERT_EQ(capture.results().size(), 32u);
    EXPECT_EQ(capture.results().front().path, "shot-8");
    EXPECT_EQ(capture.results().back().path, "shot-39");
}

TEST(CaptureOnGpu, AScreenshotDecodesToThePixelsTheFrameHad) {
    std::string why;
    if (!testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    // The frame drawn straight into an sRGB window (rows bottom first in GL) and into the frame texture.
    for (const auto encoding : {platform::WindowEncoding::Srgb, platform::WindowEncoding::Linear}) {
        SCOPED_TRACE(encoding == platform::WindowEncoding::Srgb ? "sRGB window" : "linear window");
        TempDir dir;
        testing::AssetsFixture assets;
        // 67 pixels: rows of 268 bytes read back through 512-byte padded rows.
        testing::GlWindow window(67, 33, encoding);
        ASSERT_TRUE(window);
        auto made = Renderer::create({window.get(), nullptr});
        ASSERT_TRUE(made.has_value()) << to_string(made.error());
        Renderer& renderer = **made;
        renderer.keep_frame_pixels(true);
        renderer.resize(67, 33);
        ScreenCapture capture(capture_timeout(renderer.software_adapter()));
        // From here on render() drives the capture through these hooks; the test itself never
        // calls start, begin_mapping or poll.
        renderer.set_frame_capture(capture.hooks());

        renderer.queue_fill({0, 0, 30, 33}, Color::from_srgb8(255, 0, 0, 1.0f));
        // Half transparent, so its final colour depends on blending. It is checked only through
        // the comparison with the frame's own pixels.
        renderer.queue_fill({30, 10, 20, 10}, Color::from_srgb8(20, 40, 250, 0.5f));
        renderer.queue_fill({66, 0, 1, 33}, Color::from_srgb8(0, 255, 0, 1.0f));
        // Drawn last, so it covers the lowest pixel of the red area and of the green column.
        renderer.queue_fill({0, 32, 67, 1}, Color::from_srgb8(250, 250, 0, 1.0f));

        const fs::path target = dir.path() / "frame.png";
        capture.request(target.string());
        // Each render moves the capture one step on. A render that fails yields false and is tried
        // again, until a result is in or 20 s are over.
        ASSERT_TRUE(vandel::testing::wait_until(
            [&] { return renderer.render().has_value() && !capture.results().empty(); }, 20s));
        ASSERT_EQ(capture.results().size(), 1u);
        ASSERT_EQ(capture.results()[0].state, CaptureState::Saved);
        EXPECT_FALSE(capture.pending());

        // These are the pixels of the last frame, while the screenshot was taken from an earlier
        // one. They can be equal because the queued fills stay and each frame draws the same
        // picture.
        const std::vector<std::uint8_t> frame = renderer.read_frame_pixels();
        const Decoded shot = decode(target);
        ASSERT_EQ(shot.width, 67u);
        ASSERT_EQ(shot.height, 33u);
        ASSERT_EQ(shot.rgba.size(), frame.size());
        // Compared inside EXPECT_TRUE, so a mismatch does not print the contents of two buffers of
        // 8844 bytes.
        EXPECT_TRUE(shot.rgba == frame);
        // Spot checks where the picture is known: red at the top left, green down the last column, yellow last
        // row.
        EXPECT_EQ(std::vector<std::uint8_t>(shot.rgba.begin(), shot.rgba.begin() + 3),
                  (std::vector<std::uint8_t>{255, 0, 0}));
        // Row 5, column 66, the last of the row: byte (5 * 67 + 66) * 4 = 1604. A row length wrong
        // by one pixel would miss the one-pixel green column.
        const std::size_t right = (5 * 67 + 66) * 4;
        EXPECT_EQ(shot.rgba[right + 1], 255);
        EXPECT_EQ(shot.rgba[right + 0], 0);
        // Row 32, column 40. If the rows were upside down, this would be the top row, where
        // nothing is drawn at column 40, and the yellow would be missing.
        const std::size_t bottom = (32 * 67 + 40) * 4;
        EXPECT_EQ(shot.rgba[bottom + 0], 250);
        EXPECT_EQ(shot.rgba[bottom + 2], 0);
    }
}

}  // namespace
}  // namespace kemu::graphics
