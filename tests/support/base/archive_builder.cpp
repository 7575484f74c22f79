/*
 * Builds ZIP, tar.gz and gzip data for tests, mostly in memory. ZIP and tar bytes are laid out by
 * hand: the ZIP path deflates file contents with zlib and gathers its central directory as it
 * goes, while the tar path puts a pax header before each member and hands the result to make_gzip.
 * That gzip step runs through libarchive, whose output reaches a string through a callback. The
 * one builder that writes to disk streams through zlib, so its memory use does not grow with the
 * file.
 */
#include "support/base/archive_builder.h"

#include "base/error.h"
#include "platform/utf8_locale.h"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/core.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>

namespace zorv::test {
namespace {

// libarchive passes its output here, with the pointer given to archive_write_open as `bytes`.
// Returning the full size tells it that nothing of the block remains to be written.
la_ssize_t append(archive*, void* bytes, const void* data, std::size_t size) {
    static_cast<std::string*>(bytes)->append(static_cast<const char*>(data), size);
    return static_cast<la_ssize_t>(size);
}

void add(archive* writer, const Member& member) {
    using enum ArchiveEntry::Kind;
    const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> owner{archive_entry_new(),
                                                                              archive_entry_free};
    auto* header = owner.get();
    archive_entry_set_pathname_utf8(header, member.name.c_str());
    archive_entry_set_perm(header, member.executable || member.kind == Folder ? 0755 : 0644);
    // Only a file has data behind its header. A link's contents are its target, which goes into
    // the header below, so its size is 0.
    archive_entry_set_size(header, member.kind == File ? std::ssize(member.contents) : 0);
    archive_entry_set_filetype(header,
                               member.kind == Folder         ? AE_IFDIR
                               : member.kind == SymbolicLink ? AE_IFLNK
                                                             : AE_IFREG);
    if (member.kind == SymbolicLink)
        archive_entry_set_symlink_utf8(header, member.contents.c_str());
    if (member.kind == HardLink)
        archive_entry_set_hardlink_utf8(header, member.contents.c_str());
    if (archive_write_header(writer, header) != ARCHIVE_OK)
        fail("Cannot archive {}: {}", member.name, archive_error_string(writer));
    if (member.kind == File)
        archive_write_data(writer, member.contents.data(), member.contents.size());
}

std::string write(int format, int filter, const std::vector<Member>& members) {
    // Has to outlive the adding of entries, because libarchive converts their names through the
    // current locale.
    const platform::Utf8Locale names_in_utf8;
    std::string bytes;
    // Declared after `bytes` and so freed before it: a writer that an exception left open may
    // still write into the string while it is freed.
    const std::unique_ptr<archive, decltype(&archive_write_free)> writer{archive_write_new(),
                                                                         archive_write_free};
    archive_write_set_format(writer.get(), format);
    archive_write_add_filter(writer.get(), filter);
    // gzip would record the time, and the same members a second apart make another archive, whose digest an
    // answer given meanwhile would not match.
    if (filter == ARCHIVE_FILTER_GZIP)
        archive_write_set_filter_option(writer.get(), "gzip", "timestamp", nullptr);
    // Otherwise the last block would be padded to the full block size, and the padding would trail
    // the compressed stream.
    archive_write_set_bytes_in_last_block(writer.get(), 1);
    archive_write_open(writer.get(), &bytes, nullptr, append, nullptr);
    for (const auto& member : members)
        add(writer.get(), member);
    // The compressor holds data back until the writer is closed, so `bytes` is complete only after
    // this.
    archive_write_close(writer.get());
    return bytes;
}

std::string tar_header(std::string_view name, std::uint64_t size) {
    std::string header(512, '\0');
    header.replace(0, name.size(), name);
    header.replace(100, 8, "0000644");
    header.replace(108, 16, "0000000\0000000000");
    // Sizes of 8 GiB and more are written in base 256.
    header[124] = static_cast<char>(0x80);
    // Big-endian, from the last byte of the field towards the marker. For 8 GiB, 0x200000000,
    // bytes 135 to 132 become 0, byte 131 becomes 2 and the rest 0.
    for (int at = 135; at > 124; --at, size >>= 8)
        header[at] = static_cast<char>(size & 0xFF);
    header.replace(136, 12, "00000000000");
    header[156] = '0';
    // The literal is split because "\000" would be read as one octal escape, and its length is
    // given because the string would otherwise end at the NUL.
    header.replace(257,
                   8,
                   std::string{"ustar\0"
                               "00",
                               8});
    // A tar checksum is taken with its own field full of spaces, so the blanks go in before the
    // sum and the digits after it.
    header.replace(148, 8, "        ");
    unsigned sum = 0;
    for (const char byte : header)
        sum += static_cast<unsigned char>(byte);
    header.replace(148, 8, fmt::format("{:06o}", sum) + '\0' + ' ');
    return header;
}

// The CRC-32 of ZIP and gzip, bit by bit with the reflected polynomial. Empty input gives 0, which
// is what folders get.
std::uint32_t crc32_of(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        // `0 - (crc & 1)` is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is applied only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Least significant byte first, as ZIP stores numbers: 0x0314 in two bytes becomes 14 03.
void put(std::string& bytes, std::uint32_t value, int size) {
    for (int at = 0; at < size; ++at)
        bytes += static_cast<char>((value >> (8 * at)) & 0xFF);
}

/// Raw deflate, as a ZIP entry holds it.
std::string deflated(std::string_view contents) {
    z_stream stream{};
    // Negative window bits leave out zlib's own header and checksum, which a ZIP entry must not
    // have.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error{"Failed to start deflating"};
    // The bound covers the worst case for this stream's settings, so a single call with Z_FINISH
    // can complete the output.
    std::string out(deflateBound(&stream, static_cast<uLong>(contents.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(contents.data()));
    stream.avail_in = static_cast<uInt>(contents.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const auto status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // Comes before the status check, so that the stream's memory is released when that throws as
    // well.
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw Error{"Failed to deflate"};
    return out;
}

/// Entries made on Unix, files deflated and the rest stored, each followed by a data descriptor, as a
/// streaming writer makes them. The library's own writer reads names through the locale, which on Windows
/// cannot spell most of them.
std::string write_zip(const std::vector<Member>& members) {
    using enum ArchiveEntry::Kind;
    std::string bytes;
    std::string directory;
    for (const auto& member : members) {
        // A symbolic link's target is stored as its data. A hard link gets neither data nor a type
        // of its own: it becomes an empty regular file.
        const bool has_contents = member.kind == File || member.kind == SymbolicLink;
        const std::string_view contents = has_contents ? std::string_view{member.contents} : "";
        // ZIP readers know a folder by the slash at the end of its name.
        const auto name =
            member.kind == Folder && !member.name.ends_with('/') ? member.name + '/' : member.name;
        const bool ascii = std::ranges::all_of(name, [](char byte) { return (byte & 0x80) == 0; });
        // Bit 3: sizes in the descriptor; bit 11: a UTF-8 name, flagged only where it is not ASCII.
        const std::uint32_t flags = 0x8 | (ascii ? 0 : 0x800);
        const std::uint32_t mode = member.kind == Folder         ? 040755
                                   : member.kind == SymbolicLink ? 0120777
                                   : member.executable           ? 0100755
                                                                 : 0100644;
        const auto crc = crc32_of(contents);
        const bool compressed = member.kind == File;
        const auto stored = compressed ? deflated(contents) : std::string{contents};
        const std::uint32_t method = compressed ? 8 : 0;
        // Taken before the local header is appended, since the directory entry has to point at
        // that header's first byte.
        const auto offset = static_cast<std::uint32_t>(bytes.size());

        bytes += "PK\3\4";
        put(bytes, 20, 2);
        put(bytes, flags, 2);
        put(bytes, method, 2);
        put(bytes, 0, 2 + 2 + 4 + 4 + 4);
        put(bytes, static_cast<std::uint32_t>(name.size()), 2);
        put(bytes, 0, 2);
        bytes.append(name).append(stored);
        bytes += "PK\7\x8";
        put(bytes, crc, 4);
        put(bytes, static_cast<std::uint32_t>(stored.size()), 4);
        put(bytes, static_cast<std::uint32_t>(contents.size()), 4);

        directory += "PK\1\2";
        // The high byte, 3, names Unix as the maker, which tells readers to look for a Unix mode
        // in the attributes below.
        put(directory, 3 << 8 | 20, 2);
        put(directory, 20, 2);
        put(directory, flags, 2);
        put(directory, method, 2);
        put(directory, 0, 2 + 2);
        put(directory, crc, 4);
        put(directory, static_cast<std::uint32_t>(stored.size()), 4);
        put(directory, static_cast<std::uint32_t>(contents.size()), 4);
        put(directory, static_cast<std::uint32_t>(name.size()), 2);
        put(directory, 0, 2 + 2 + 2 + 2);
        // The Unix mode takes the upper half of the external attributes: a symbolic link's 0120777
        // is 0xA1FF and is written as 0xA1FF0000.
        put(directory, mode << 16, 4);
        put(directory, offset, 4);
        directory += name;
    }
    const auto count = static_cast<std::uint32_t>(members.size());
    // Must be read before the directory is appended, because the end record gives the place where
    // the directory begins.
    const auto start = static_cast<std::uint32_t>(bytes.size());
    bytes += directory;
    bytes += "PK\5\6";
    put(bytes, 0, 2 + 2);
    put(bytes, count, 2);
    put(bytes, count, 2);
    put(bytes, static_cast<std::uint32_t>(directory.size()), 4);
    put(bytes, start, 4);
    put(bytes, 0, 2);
    return bytes;
}

/// "key=value" with its own length in front, as pax counts it.
std::string pax_record(std::string_view key, std::string_view value) {
    const auto body = fmt::format(" {}={}\n", key, value);
    // The length counts its own digits, so it is raised until it agrees with itself. For path=a
    // the body has 8 bytes and 9 fits at once; for path=ab it has 9, 10 fails because two digits
    // make 11, and 11 fits.
    auto length = body.size() + 1;
    while (std::to_string(length).size() + body.size() != length)
        ++length;
    return std::to_string(length) + body;
}

// The outer remainder keeps a full block from gaining another: 1000 bytes get 24 zeros, 1024 get
// none.
void pad_block(std::string& bytes) {
    bytes.append((512 - bytes.size() % 512) % 512, '\0');
}

void put_tar_header(std::string& bytes, std::string_view name, char type, std::uint32_t mode,
                    std::size_t size) {
    std::string header(512, '\0');
    // Replaces as many bytes as it writes, so the header keeps its 512 bytes and unfilled ends of
    // fields stay NUL.
    const auto field = [&](std::size_t at, std::string_view text) { header.replace(at, text.size(), text); };
    field(0, name.substr(0, 99));
    field(100, fmt::format("{:07o}", mode));
    field(108, "0000000");
    field(116, "0000000");
    field(124, fmt::format("{:011o}", size));
    field(136, "00000000000");
    field(148, "        ");
    header[156] = type;
    // The pax header's link path replaces it; without one, the reader takes a symbolic link for a hard one.
    if (type == '1' || type == '2')
        field(157, "target");
    field(257, "ustar");
    field(263, "00");
    const auto sum = std::accumulate(header.begin(), header.end(), 0U, [](unsigned total, char byte) {
        return total + static_cast<unsigned char>(byte);
    });
    // Six digits, then the NUL set below, then the last of the blanks written earlier, which stays
    // as the closing space.
    field(148, fmt::format("{:06o}", sum));
    header[154] = '\0';
    bytes += header;
}

/// Each member's names in a pax header of its own, in UTF-8, as the library's writer would put them had
/// Windows's locale spelt them.
std::string write_tar_gz(const std::vector<Member>& members) {
    using enum ArchiveEntry::Kind;
    std::string bytes;
    for (const auto& member : members) {
        auto records = pax_record("path", member.name);
        if (member.kind == SymbolicLink || member.kind == HardLink)
            records += pax_record("linkpath", member.contents);
        // The pax header applies to the entry right after it, so its records override the
        // placeholder name "member" there.
        put_tar_header(bytes, "PaxHeader/member", 'x', 0644, records.size());
        bytes += records;
        pad_block(bytes);

        const char type = member.kind == Folder         ? '5'
                          : member.kind == SymbolicLink ? '2'
                          : member.kind == HardLink     ? '1'
                                                        : '0';
        const auto mode = member.kind == Folder || member.executable ? 0755U
                          : member.kind == SymbolicLink              ? 0777U
                                                                     : 0644U;
        // Links and folders must claim no bytes, or a reader would take the next header for their
        // data.
        const auto size = member.kind == File ? member.contents.size() : 0;
        put_tar_header(bytes, "member", type, mode, size);
        if (member.kind == File) {
            bytes += member.contents;
            pad_block(bytes);
        }
    }
    // Two blocks of zeros mark the end of a tar archive.
    bytes.append(2 * 512, '\0');
    return make_gzip(std::move(bytes));
}

} // namespace

std::string make_archive(platform::ArchiveKind kind, const std::vector<Member>& members) {
    return kind == platform::ArchiveKind::Zip ? write_zip(members) : write_tar_gz(members);
}

// The raw format writes the bytes of its single entry without any header around them; the member's
// name merely fills the field.
std::string make_gzip(std::string contents) {
    return write(ARCHIVE_FORMAT_RAW, ARCHIVE_FILTER_GZIP, {{"contents", std::move(contents)}});
}

void write_gzip_file(const fs::path& path, std::string_view piece, std::uint64_t repeats) {
    // Level 0 stores without compressing, so the file on disk really grows with `repeats`.
    const std::unique_ptr<gzFile_s, decltype(&gzclose)> file{gzopen(path.string().c_str(), "wb0"), gzclose};
    if (!file)
        fail("Could not make {}", path.string());
    for (std::uint64_t time = 0; time < repeats; ++time)
        if (gzwrite(file.get(), piece.data(), static_cast<unsigned>(piece.size())) !=
            static_cast<int>(piece.size()))
            fail("Could not write {}", path.string());
}

// Only zeros follow the header, however large `size` is: a claim of 8 GiB still makes a tiny
// archive.
std::string make_claiming_tar_gz(std::string_view name, std::uint64_t size) {
    return make_gzip(tar_header(name, size) + std::string(1024, '\0'));
}

} // namespace zorv::test
