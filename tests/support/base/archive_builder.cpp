#include "support/base/archive_builder.h"

#include "base/error.h"
#include "platform/utf8_locale.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace zorv::test {
namespace {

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
    const platform::Utf8Locale names_in_utf8;
    std::string bytes;
    const std::unique_ptr<archive, decltype(&archive_write_free)> writer{archive_write_new(),
                                                                         archive_write_free};
    archive_write_set_format(writer.get(), format);
    archive_write_add_filter(writer.get(), filter);
    archive_write_set_bytes_in_last_block(writer.get(), 1);
    archive_write_open(writer.get(), &bytes, nullptr, append, nullptr);
    for (const auto& member : members)
        add(writer.get(), member);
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
    for (int at = 135; at > 124; --at, size >>= 8)
        header[at] = static_cast<char>(size & 0xFF);
    header.replace(136, 12, "00000000000");
    header[156] = '0';
    header.replace(257,
                   8,
                   std::string{"ustar\0"
                               "00",
                               8});
    header.replace(148, 8, "        ");
    unsigned sum = 0;
    for (const char byte : header)
        sum += static_cast<unsigned char>(byte);
    header.replace(148, 8, fmt::format("{:06o}", sum) + '\0' + ' ');
    return header;
}

} // namespace

std::string make_archive(platform::ArchiveKind kind, const std::vector<Member>& members) {
    return kind == platform::ArchiveKind::Zip
               ? write(ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE, members)
               : write(ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_GZIP, members);
}

std::string make_gzip(std::string contents) {
    return write(ARCHIVE_FORMAT_RAW, ARCHIVE_FILTER_GZIP, {{"contents", std::move(contents)}});
}

std::string make_claiming_tar_gz(std::string_view name, std::uint64_t size) {
    return make_gzip(tar_header(name, size) + std::string(1024, '\0'));
}

} // namespace zorv::test
