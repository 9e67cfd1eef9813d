#pragma once
// Turns the bytes of a picture file into its size and its RGBA pixels. The texture cache works
// through this interface, so the engine core never depends on an image library; the PNG
// decoder (png_decoder.h) is the one the game uses.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A picture's size as its file header states it.
struct ImageInfo {
    int width = 0;   // pixels
    int height = 0;  // pixels
};

/// A decoded picture: width*height*4 bytes of RGBA (not premultiplied), rows top to bottom.
struct DecodedImage {
    int width = 0;              // pixels
    int height = 0;             // pixels
    std::vector<uint8_t> rgba;  // the pixels
};

class ImageDecoder {
  public:
    virtual ~ImageDecoder() = default;
    /// How many bytes from the start of a file readInfo needs.
    virtual std::size_t headerSize() const = 0;
    /// Reads the size from the first bytes of a file without decoding it. False, with `error`
    /// saying why, when the bytes are not a picture this decoder accepts. Never reads past
    /// `size` bytes.
    virtual bool readInfo(const uint8_t* data, std::size_t size, ImageInfo& info,
                          std::string& error) const = 0;
    /// Decodes a whole file. False, with `error` set and `image` left empty, when it is damaged.
    virtual bool decode(const uint8_t* data, std::size_t size, DecodedImage& image,
                        std::string& error) const = 0;
    /// Decodes a file of the installed pack, whose integrity the package vouches for: a
    /// decoder may skip checks that only catch damage in transit (checksums). Everything that
    /// keeps a decode bounded and safe stays. By default the same as decode.
    virtual bool decodeTrusted(const uint8_t* data, std::size_t size, DecodedImage& image,
                               std::string& error) const {
        return decode(data, size, image, error);
    }
};

}  // namespace engine
