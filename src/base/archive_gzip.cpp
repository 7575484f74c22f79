/*
 * Inflates gzip data held in memory or read from a file through one zlib wrapper, which passes its
 * output to a sink in blocks of at most 64 KiB. Both entry points feed the wrapper and then call
 * its `finish`, the step that turns empty or cut-off input into an error. The sink runs before the
 * stream's trailer is checked, so it may have received contents by the time a failure is thrown.
 */
#include "base/archive.h"

#include "base/error.h"
#include "base/files.h"
#include "base/gathered_bytes.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace zorv {

bool is_gzip(std::string_view bytes) {
    // The magic number and the only compression method there is.
    return bytes.starts_with("\x1f\x8b\x08");
}

namespace {

/// Inflates the first gzip member of bytes that come in pieces, handing what it gives to a sink as it goes.
class GzipInflater {
public:
    explicit GzipInflater(ByteSink sink) : sink_{std::move(sink)} {
        // Added to the window bits, 16 makes zlib expect a gzip header and trailer instead of its
        // own format.
        constexpr int gzip_framing = 16;
        if (inflateInit2(&stream_, gzip_framing + MAX_WBITS) != Z_OK)
            throw Error{"Not enough memory to decompress"};
    }
    // A copy would share zlib's internal state, and both destructors would release it.
    GzipInflater(const GzipInflater&) = delete;
    GzipInflater& operator=(const GzipInflater&) = delete;
    ~GzipInflater() { inflateEnd(&stream_); }

    // The header is judged on the first non-empty piece alone, so that piece must hold the three
    // bytes `is_gzip` compares. Empty pieces change nothing.
    void feed(std::string_view bytes) {
        if (!has_begun_ && !bytes.empty() && !is_gzip(bytes))
            throw Error{"invalid gzip header"};
        has_begun_ = has_begun_ || !bytes.empty();
        // What follows the first member is no part of it.
        while (!bytes.empty() && !has_ended_) {
            // zlib counts its input in a `uInt`, so a longer view goes in as several pieces.
            const auto piece =
                bytes.substr(0, std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max()));
            bytes.remove_prefix(piece.size());
            stream_.next_in = reinterpret_cast<const Bytef*>(piece.data());
            stream_.avail_in = static_cast<uInt>(piece.size());
            inflate_piece();
        }
    }

    void finish() const {
        if (!has_begun_)
            throw Error{"invalid gzip header"};
        if (!has_ended_)
            throw Error{"incomplete deflate stream"};
    }

private:
    // Repeats while input is left or the block came back full, since a full block may mean that
    // zlib still holds output although it has taken all the input.
    void inflate_piece() {
        do {
            stream_.next_out = reinterpret_cast<Bytef*>(block_.data());
            stream_.avail_out = static_cast<uInt>(block_.size());
            const int status = inflate(&stream_, Z_NO_FLUSH);
            // `Z_BUF_ERROR` only says that no progress was possible, as when the previous call
            // filled the block exactly and nothing was left behind it.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                throw Error{stream_.msg ? stream_.msg : "incomplete deflate stream"};
            const auto count = block_.size() - stream_.avail_out;
            // The view points into `block_`, which the next round overwrites, so a sink must copy
            // what it keeps.
            if (count > 0)
                sink_({block_.data(), count});
            has_ended_ = status == Z_STREAM_END;
            if (status == Z_BUF_ERROR && count == 0)
                return;
        } while (!has_ended_ && (stream_.avail_in > 0 || stream_.avail_out == 0));
    }

    ByteSink sink_;
    z_stream stream_{};
    std::vector<char> block_ = std::vector<char>(64 * 1024);
    bool has_begun_ = false;
    bool has_ended_ = false;
};

} // namespace

std::string decompress_gzip(std::string_view bytes, std::uint64_t most) {
    GatheredBytes contents;
    GzipInflater inflater{[&](std::string_view piece) {
        // Subtracting avoids an overflowing sum, and cannot wrap because each append has passed
        // this check. With `most` at 100 and 90 gathered, 10 more bytes pass and 11 are refused.
        if (piece.size() > most - contents.size())
            fail("The contents inflate past {} MiB, far more than any real file, and were refused",
                 most >> 20);
        contents.append(piece);
    }};
    inflater.feed(bytes);
    inflater.finish();
    return std::move(contents).take();
}

void inflate_gzip(platform::File& file, const ByteSink& sink) {
    GzipInflater inflater{sink};
    std::vector<char> buffer(256 * 1024);
    // Covers the sink as well as the reads, so a standard exception from either leaves as an
    // `Error`.
    throwing_error([&] {
        while (const auto count = file.read(buffer))
            inflater.feed({buffer.data(), count});
    });
    inflater.finish();
}

} // namespace zorv
