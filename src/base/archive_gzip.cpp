#include "base/archive.h"

#include "base/error.h"

#define ZLIB_CONST
#include <zlib.h>

#include <limits>
#include <memory>

namespace zorv {

bool is_gzip(std::string_view bytes) {
    // The magic number and the only compression method there is.
    return bytes.starts_with("\x1f\x8b\x08");
}

std::string decompress_gzip(std::string_view bytes, std::uint64_t most) {
    if (!is_gzip(bytes))
        throw Error{"invalid gzip header"};

    constexpr int gzip_framing = 16;
    z_stream stream{};
    if (bytes.size() > std::numeric_limits<uInt>::max() ||
        inflateInit2(&stream, gzip_framing + MAX_WBITS) != Z_OK)
        throw Error{"Not enough memory to decompress"};
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> release{&stream, inflateEnd};
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());

    std::string contents;
    std::vector<char> block(64 * 1024);
    for (int status = Z_OK; status != Z_STREAM_END;) {
        stream.next_out = reinterpret_cast<Bytef*>(block.data());
        stream.avail_out = static_cast<uInt>(block.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            throw Error{stream.msg ? stream.msg : "incomplete deflate stream"};
        const auto count = block.size() - stream.avail_out;
        if (count > most - contents.size())
            fail("The contents inflate past {} MiB, far more than any real file, and were refused",
                 most >> 20);
        contents.append(block.data(), count);
    }
    return contents;
}

} // namespace zorv
