// LZMA over liblzma: files and byte arrays. Compression writes the .lzma format; decompression accepts
// .lzma and .xz (concatenated streams too).

#include <lzma.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/native/Internal.h"
#include "platform/native/NativeApi.h"

namespace Quorvalin::NativeLib {
namespace {

// Codes LZMA data between two files or two byte vectors. The file and memory entries each start an
// encoder or decoder on a Stream, then hand Pump a pair of callbacks that supply input and take
// output, so one loop serves both. Results are 0 or a liblzma code; a file that fails to open
// gives this base plus errno, so errno 2 comes back as 102.
constexpr int32_t kOpenFailed = 100;  // + errno

// Releases liblzma's memory on every return path; LZMA_STREAM_INIT makes lzma_end valid even when
// no coder was started.
struct Stream {
    lzma_stream s = LZMA_STREAM_INIT;
    ~Stream() { lzma_end(&s); }
};

lzma_ret StartCompress(lzma_stream& aStream, int32_t aLevel) {
    lzma_options_lzma options;
    // A negative level means 6 and anything above 9 becomes 9: -1 gives 6, 12 gives 9.
    const uint32_t preset = static_cast<uint32_t>(aLevel < 0 ? 6 : aLevel > 9 ? 9 : aLevel);
    // The preset call answers true on failure.
    if (lzma_lzma_preset(&options, preset)) return LZMA_OPTIONS_ERROR;
    return lzma_alone_encoder(&aStream, &options);
}

// UINT64_MAX lifts the memory limit. With LZMA_CONCATENATED the decoder reports the stream end
// only once it is given LZMA_FINISH, which Pump does at the end of input.
lzma_ret StartDecompress(lzma_stream& aStream) { return lzma_auto_decoder(&aStream, UINT64_MAX, LZMA_CONCATENATED); }

/// Pumps `aRead` through the stream into `aWrite`. Both answer false on failure.
template <class Read, class Write>
int32_t Pump(lzma_stream& aStream, Read&& aRead, Write&& aWrite) {
    uint8_t in[65536], out[65536];
    lzma_action action = LZMA_RUN;
    aStream.next_out = out;
    aStream.avail_out = sizeof(out);
    for (;;) {
        // Reads only when the last block is used up, and not again after the end was seen.
        if (aStream.avail_in == 0 && action == LZMA_RUN) {
            size_t n = 0;
            if (!aRead(in, sizeof(in), n)) return LZMA_PROG_ERROR;
            aStream.next_in = in;
            aStream.avail_in = n;
            // Zero bytes is the end of input, so a reader must report an error by answering false.
            if (n == 0) action = LZMA_FINISH;
        }
        lzma_ret rc = lzma_code(&aStream, action);
        // Output is handed on when the buffer is full or the stream ends; the last block may be
        // short or empty.
        if (aStream.avail_out == 0 || rc == LZMA_STREAM_END) {
            if (!aWrite(out, sizeof(out) - aStream.avail_out)) return LZMA_PROG_ERROR;
            aStream.next_out = out;
            aStream.avail_out = sizeof(out);
        }
        if (rc == LZMA_STREAM_END) return 0;
        // Input cut short ends here: with nothing left to read and no progress, liblzma answers
        // LZMA_BUF_ERROR.
        if (rc != LZMA_OK) return rc;
    }
}

struct FileClose {
    void operator()(FILE* aFile) const { std::fclose(aFile); }
};
using FilePtr = std::unique_ptr<FILE, FileClose>;

int32_t Files(const char* aIn, const char* aOut, bool aCompress, int32_t aLevel) {
    if (!aIn || !aOut) return LZMA_PROG_ERROR;
    // The input opens first, so a missing one leaves an existing output file untouched.
    FilePtr in(std::fopen(aIn, "rb"));
    if (!in) return kOpenFailed + errno;
    FilePtr out(std::fopen(aOut, "wb"));
    if (!out) return kOpenFailed + errno;
    Stream stream;
    lzma_ret start = aCompress ? StartCompress(stream.s, aLevel) : StartDecompress(stream.s);
    if (start != LZMA_OK) return start;
    int32_t rc = Pump(
        stream.s,
        [&](uint8_t* aBuffer, size_t aSize, size_t& aGot) {
            aGot = std::fread(aBuffer, 1, aSize, in.get());
            return !std::ferror(in.get());
        },
        [&](const uint8_t* aBuffer, size_t aSize) { return std::fwrite(aBuffer, 1, aSize, out.get()) == aSize; });
    // Flushing brings out write errors still hidden in stdio's buffer; an earlier code is kept.
    if (std::fflush(out.get()) != 0 && rc == 0) rc = LZMA_PROG_ERROR;
    if (rc != 0)
        Log(kWarn,
            std::string(aCompress ? "lzma compress " : "lzma uncompress ") + aIn + " failed: " + std::to_string(rc));
    return rc;
}

int32_t Memory(const std::vector<uint8_t>& aIn, std::vector<uint8_t>& aOut, bool aCompress, int32_t aLevel) {
    Stream stream;
    lzma_ret start = aCompress ? StartCompress(stream.s, aLevel) : StartDecompress(stream.s);
    if (start != LZMA_OK) return start;
    size_t at = 0;
    // Cleared before the first read, so aOut must not be the same vector as aIn.
    aOut.clear();
    return Pump(
        stream.s,
        [&](uint8_t* aBuffer, size_t aSize, size_t& aGot) {
            // 150000 bytes go out as 65536, 65536, 18928 and then 0, which ends the input.
            aGot = std::min(aSize, aIn.size() - at);
            std::copy(aIn.begin() + long(at), aIn.begin() + long(at + aGot), aBuffer);
            at += aGot;
            return true;
        },
        [&](const uint8_t* aBuffer, size_t aSize) {
            aOut.insert(aOut.end(), aBuffer, aBuffer + aSize);
            return true;
        });
}

}  // namespace

int32_t LzmaCompress(const std::vector<uint8_t>& aIn, int32_t aLevel, std::vector<uint8_t>& aOut) {
    return Memory(aIn, aOut, true, aLevel);
}

int32_t LzmaDecompress(const std::vector<uint8_t>& aIn, std::vector<uint8_t>& aOut) {
    return Memory(aIn, aOut, false, 0);
}

}  // namespace Quorvalin::NativeLib

using namespace Quorvalin::NativeLib;

int32_t LzmaCompressFile(const char* inPath, const char* outPath, int32_t aLevel) {
    return Files(inPath, outPath, true, aLevel);
}

int32_t LzmaCompressFileDefault(const char* inPath, const char* outPath) { return Files(inPath, outPath, true, 6); }

int32_t LzmaUncompressFile(const char* inPath, const char* outPath) { return Files(inPath, outPath, false, 0); }
