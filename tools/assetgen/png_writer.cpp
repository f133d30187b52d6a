/*
 * Saves an image as an 8-bit RGBA PNG, first creating the target's directories. libpng reads the
 * pixels through row pointers into the image's own buffer. The FILE closes itself on return, while
 * the libpng structs are freed by hand before every return that follows their creation.
 */
#include "assetgen/png_writer.hpp"

#include <png.h>

#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

namespace kemu::assetgen {

std::expected<void, std::string> write_png(const std::filesystem::path& path, const Image& image) {
    std::error_code ec;
    // A bare file name has no parent, so ec stays clear and it goes straight to fopen.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return std::unexpected(path.string() + ": " + ec.message());

    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return std::unexpected(path.string() + ": cannot create");

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return std::unexpected(path.string() + ": libpng could not start");
    }
    // Four bytes per pixel: row 2 of a 32-pixel-wide image starts at byte 256. The const_cast only
    // satisfies libpng's parameter type.
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(image.rgba().data() + static_cast<std::size_t>(y) * image.width() * 4);
    }
    // libpng reports failures by longjmp; nothing with a destructor is created between here and the end.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::unexpected(path.string() + ": libpng failed while writing");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Flushing here brings out buffered write errors that the automatic fclose would drop.
    if (std::fflush(file.get()) != 0) return std::unexpected(path.string() + ": write failed");
    return {};
}

}  // namespace kemu::assetgen
