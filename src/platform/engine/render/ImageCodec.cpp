/*
 * Converts between encoded images and plain pixel arrays through SDL surfaces. The arrays hold
 * tightly packed rows, bottom row first, while surfaces run top row first and may pad their rows,
 * so both directions flip and repack. Encoding checks and copies the pixels into a surface, then
 * lets SDL_image write through a stream that grows a byte vector. A failed encode returns an empty
 * vector, and a failed decode returns false with a message.
 */
#include "platform/engine/render/ImageCodec.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>

namespace Engine {
namespace {

// A write-only stream into a growing byte vector, for the encoders.
struct VectorStream {
    // The stream borrows the vector, which must outlive it and stay at the same address. The first
    // user pointer holds that address and the second holds the write position itself, stored as an
    // integer.
    static SDL_RWops* Open(std::vector<uint8_t>& aOut) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &aOut;
        rw->hidden.unknown.data2 = nullptr;
        rw->size = [](SDL_RWops* aRw) -> Sint64 { return static_cast<Sint64>(Out(aRw).size()); };
        // Encoders may go back to patch bytes already written. A position past the end is
        // accepted, and a negative one is refused without moving.
        rw->seek = [](SDL_RWops* aRw, Sint64 aOffset, int aWhence) -> Sint64 {
            Sint64 base = aWhence == RW_SEEK_SET   ? 0
                          : aWhence == RW_SEEK_CUR ? Pos(aRw)
                                                   : static_cast<Sint64>(Out(aRw).size());
            Sint64 at = base + aOffset;
            if (at < 0) return -1;
            SetPos(aRw, at);
            return at;
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* aRw, const void* aData, size_t aSize, size_t aCount) -> size_t {
            auto& out = Out(aRw);
            const size_t bytes = aSize * aCount;
            const auto at = static_cast<size_t>(Pos(aRw));
            // Grows only for bytes beyond the end. With 10 bytes held, writing 4 at position 4
            // keeps the size at 10, while writing 4 at position 12 makes it 16, with bytes 10 and
            // 11 zero.
            if (out.size() < at + bytes) out.resize(at + bytes);
            std::memcpy(out.data() + at, aData, bytes);
            SetPos(aRw, static_cast<Sint64>(at + bytes));
            return aCount;
        };
        // Frees the stream alone; the bytes stay with the caller.
        rw->close = [](SDL_RWops* aRw) -> int {
            SDL_FreeRW(aRw);
            return 0;
        };
        return rw;
    }
    static std::vector<uint8_t>& Out(SDL_RWops* aRw) {
        return *static_cast<std::vector<uint8_t>*>(aRw->hidden.unknown.data1);
    }
    static Sint64 Pos(SDL_RWops* aRw) {
        return static_cast<Sint64>(reinterpret_cast<intptr_t>(aRw->hidden.unknown.data2));
    }
    static void SetPos(SDL_RWops* aRw, Sint64 aPos) {
        aRw->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(aPos));
    }
};

// A surface holding the pixels top row first, as the encoders want them.
SDL_Surface* ToSurface(const std::vector<uint8_t>& aPixels, int aWidth, int aHeight, int aChannels) {
    if (aWidth <= 0 || aHeight <= 0 || (aChannels != 1 && aChannels != 3 && aChannels != 4)) return nullptr;
    // The size must match exactly, since the copy below reads every row in full: 2x2 pixels of 3
    // channels need 12 bytes.
    if (aPixels.size() != static_cast<size_t>(aWidth) * aHeight * aChannels) return nullptr;
    // Grey pixels are widened to RGB by repeating their value. The caller frees the returned
    // surface.
    const int outChannels = aChannels == 4 ? 4 : 3;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, aWidth, aHeight, outChannels * 8, outChannels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (!surface) return nullptr;
    for (int y = 0; y < aHeight; ++y) {
        // Turns the rows over: with a height of 3, surface row 0 takes source row 2. The source
        // advances by its packed row size, the surface by its pitch, which may include padding.
        const uint8_t* src = aPixels.data() + static_cast<size_t>(aHeight - 1 - y) * aWidth * aChannels;
        auto* dst = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        if (aChannels == 1) {
            for (int x = 0; x < aWidth; ++x) dst[x * 3] = dst[x * 3 + 1] = dst[x * 3 + 2] = src[x];
        } else {
            std::memcpy(dst, src, static_cast<size_t>(aWidth) * aChannels);
        }
    }
    return surface;
}

void InitCodecs() {
    // The initializer of a local static runs once, however often the codecs are used.
    static const bool ready = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)ready;
}

}  // namespace

// The image is written after both loading and conversion have succeeded, so a failure leaves it as
// it was.
bool ImageCodec::Decode(const std::vector<uint8_t>& aBytes, Image& aImage, std::string& aError) {
    InitCodecs();
    if (aBytes.empty()) {
        aError = "no bytes";
        return false;
    }
    SDL_RWops* in = SDL_RWFromConstMem(aBytes.data(), static_cast<int>(aBytes.size()));
    // The 1 makes SDL_image close the stream, on failure too.
    SDL_Surface* loaded = in ? IMG_Load_RW(in, 1) : nullptr;
    if (!loaded) {
        aError = IMG_GetError();
        if (aError.empty()) aError = "not a PNG or JPEG image";
        return false;
    }
    // Palettes can hold transparent entries, so indexed images get four channels, as do formats
    // with alpha or under 24 bits per pixel. A plain 24-bit image gets three.
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) ||
                       SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) || loaded->format->BitsPerPixel < 24;
    const int channels = alpha ? 4 : 3;
    SDL_Surface* converted =
        SDL_ConvertSurfaceFormat(loaded, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        aError = SDL_GetError();
        return false;
    }
    aImage.width = converted->w;
    aImage.height = converted->h;
    aImage.channels = channels;
    const size_t row = static_cast<size_t>(converted->w) * channels;
    aImage.pixels.resize(row * converted->h);
    // Copies just the pixel bytes of each row, dropping padding, and flips the order: with a
    // height of 3, surface row 0 lands in image row 2.
    for (int y = 0; y < converted->h; ++y)
        std::memcpy(aImage.pixels.data() + static_cast<size_t>(converted->h - 1 - y) * row,
                    static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch, row);
    SDL_FreeSurface(converted);
    return true;
}

std::vector<uint8_t> ImageCodec::EncodePng(const std::vector<uint8_t>& aPixels, int aWidth, int aHeight,
                                           int aChannels) {
    InitCodecs();
    std::vector<uint8_t> out;
    SDL_Surface* surface = ToSurface(aPixels, aWidth, aHeight, aChannels);
    if (!surface) return out;
    SDL_RWops* rw = VectorStream::Open(out);
    // The 1 hands the stream over to be closed by the encoder. Clearing drops bytes written before
    // a failure, so the caller can take an empty result as the sign of an error.
    if (!rw || IMG_SavePNG_RW(surface, rw, 1) != 0) out.clear();
    SDL_FreeSurface(surface);
    return out;
}

std::vector<uint8_t> ImageCodec::EncodeJpg(const std::vector<uint8_t>& aPixels, int aWidth, int aHeight, int aChannels,
                                           int aQuality) {
    InitCodecs();
    std::vector<uint8_t> out;
    SDL_Surface* surface = ToSurface(aPixels, aWidth, aHeight, aChannels);
    if (!surface) return out;
    SDL_RWops* rw = VectorStream::Open(out);
    // Quality is forced into 1 to 100: 0 becomes 1 and 250 becomes 100.
    if (!rw || IMG_SaveJPG_RW(surface, rw, 1, std::clamp(aQuality, 1, 100)) != 0) out.clear();
    SDL_FreeSurface(surface);
    return out;
}

}  // namespace Engine
