// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/kitty_graphics.h"

#include <zlib.h>

#include <stdexcept>

namespace tarvelin {
namespace {

// Turns 24-bit pixels into terminal escape sequences: the pixels are compressed, the result is
// written as base64, and that text is cut into chunks that each travel in their own sequence.
// Everything is appended to the caller's string, and no state is kept between calls.
constexpr size_t kChunkSize = 4096;  // the protocol's largest chunk of base64

std::string Base64(const uint8_t* data, size_t length) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Every started group of three bytes gives four characters: 4 bytes reserve (4 + 2) / 3 * 4 =
    // 8.
    text.reserve((length + 2) / 3 * 4);
    for (size_t i = 0; i < length; i += 3) {
        const uint32_t a = data[i];
        const uint32_t b = i + 1 < length ? data[i + 1] : 0;
        const uint32_t c = i + 2 < length ? data[i + 2] : 0;
        const uint32_t triple = a << 16 | b << 8 | c;
        text += kDigits[triple >> 18 & 63];
        text += kDigits[triple >> 12 & 63];
        text += i + 1 < length ? kDigits[triple >> 6 & 63] : '=';
        text += i + 2 < length ? kDigits[triple & 63] : '=';
    }
    return text;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
    // The worst-case size, so compress2 has room for any input; it then overwrites length with the
    // size really used.
    uLongf length = compressBound(data.size());
    std::vector<uint8_t> packed(length);
    if (compress2(packed.data(), &length, data.data(), data.size(), Z_BEST_SPEED) != Z_OK) {
        throw std::runtime_error("cannot compress an image");
    }
    packed.resize(length);
    return packed;
}

}  // namespace

void AppendKittyImage(std::string& out, const std::vector<uint8_t>& rgb, int width, int height,
                      const KittyPlacement& placement) {
    const std::vector<uint8_t> packed = Deflate(rgb);
    const std::string payload = Base64(packed.data(), packed.size());
    // The chunk size is a multiple of four, so no base64 group is split: 4100 characters go out as
    // 4096 with m=1, then 4 with m=0.
    for (size_t done = 0; done < payload.size() || done == 0; done += kChunkSize) {
        const bool more = done + kChunkSize < payload.size();
        out += "\x1b_G";
        // Only the first chunk describes the image; the later ones carry just the m key and their
        // data.
        if (done == 0) {
            out += "a=T,f=24,o=z,q=2,C=1,s=" + std::to_string(width) + ",v=" + std::to_string(height) +
                   ",i=" + std::to_string(placement.id) + ",p=1,c=" + std::to_string(placement.columns) +
                   ",r=" + std::to_string(placement.rows) + ",";
        }
        out += more ? "m=1;" : "m=0;";
        out.append(payload, done, kChunkSize);
        out += "\x1b\\";
    }
}

void AppendKittyRemoval(std::string& out, int id) { out += "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1b\\"; }

}  // namespace tarvelin
