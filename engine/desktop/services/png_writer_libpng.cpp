#include "engine/services/png_writer.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/services/file_operations.h"

namespace engine {
namespace {

// libpng reports errors through longjmp; keep C++ objects with destructors out of the frame
// that calls setjmp, and do all the work in plain C-style code.
bool encode(FILE* file, const FrameImage& image, char* message, std::size_t messageSize) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        std::snprintf(message, messageSize, "libpng could not start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::snprintf(message, messageSize, "libpng failed while encoding");
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        png_write_row(
            png, const_cast<png_bytep>(image.rgba.data() + stride * static_cast<std::size_t>(y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePngBeside(const std::string& path, const FrameImage& image, std::string& temp,
                    std::string& error) {
    if (!image.isValid()) {
        error = "the picture for '" + path + "' is empty or of the wrong size";
        return false;
    }
    FILE* file = createBeside(posixFileOperations(), path, ".tmp", temp);
    if (!file) {
        error = "cannot create a temporary file beside '" + path + "': " + std::strerror(errno);
        return false;
    }
    char message[128] = {};
    bool ok = encode(file, image, message, sizeof message);
    ok = ok && std::fflush(file) == 0;
    int err = errno;
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) {
        error = "cannot write '" + temp +
                "': " + (message[0] ? std::string(message) : std::strerror(err));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool writePngFile(const std::string& path, const FrameImage& image, std::string& error) {
    std::string temp;
    if (!writePngBeside(path, image, temp, error)) return false;
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot move the picture to '" + path + "': " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
