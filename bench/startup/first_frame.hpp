#pragma once
// What the start-up benchmark's bare programs share: log lines with the client's time stamps (so the benchmark
// reads every program with one parser) and the first frame written as PNG, made durable as the client's capture
// makes it, so that all pay for the same work. Header-only: the bare programs link nothing of ours.

#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace vandel::bench {

// "2026-01-31T12:34:56.789 info <message>", local time, as the client logs.
inline void log_line(const std::string& message) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    std::printf("%s.%03d info %s\n", stamp, static_cast<int>(ms), message.c_str());
    std::fflush(stdout);
}

// RGBA rows of `width` x `height` pixels, `stride` bytes from one row to the next; a negative stride writes
// bottom-first rows top first.
inline bool save_png(const char* path, const std::vector<unsigned char>& rows, int width, int height, int stride) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    const bool encoded = png_image_write_to_stdio(&png, file, 0, rows.data(), stride, nullptr) != 0;
    png_image_free(&png);
    const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    return std::fclose(file) == 0 && encoded && flushed;
}

}  // namespace vandel::bench
