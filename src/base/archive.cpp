#include "base/archive.h"

#include "base/archive_inflation.h"
#include "base/error.h"
#include "base/overloaded.h"
#include "base/text.h"
#include "platform/utf8_locale.h"

#include <archive.h>
#include <archive_entry.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

namespace zorv {
namespace {

constexpr std::size_t block_size = 128 * 1024;

ArchiveEntry::Kind kind_of(archive_entry* header) {
    if (archive_entry_hardlink_utf8(header) || archive_entry_hardlink_w(header))
        return ArchiveEntry::Kind::HardLink;
    switch (archive_entry_filetype(header)) {
    case AE_IFREG: return ArchiveEntry::Kind::File;
    case AE_IFDIR: return ArchiveEntry::Kind::Folder;
    case AE_IFLNK: return ArchiveEntry::Kind::SymbolicLink;
    default: return ArchiveEntry::Kind::Other;
    }
}

/// Where the library cannot give UTF-8: on Windows, for what the C locale's code page cannot spell.
std::optional<std::string> from_wide(const wchar_t* wide) {
    if (!wide)
        return std::nullopt;
    icu::UnicodeString text;
    if constexpr (sizeof(wchar_t) == sizeof(char16_t))
        text = icu::UnicodeString{reinterpret_cast<const char16_t*>(wide)};
    else
        text = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(wide), -1);
    std::string utf8;
    return text.toUTF8String(utf8);
}

/// `utf8` or `wide` of one field, by whichever the library gives.
std::optional<std::string> text_of(const char* utf8, const wchar_t* wide) {
    if (utf8)
        return utf8;
    return from_wide(wide);
}

/// Nothing for an entry without a name.
std::optional<std::string> name_of(archive_entry* header) {
    if (auto name = text_of(archive_entry_pathname_utf8(header), archive_entry_pathname_w(header));
        name && is_valid_utf8(*name))
        return name;
    const char* bytes = archive_entry_pathname(header);
    if (!bytes)
        return std::nullopt;
    // What ZIP prescribed before it knew Unicode.
    std::string name;
    return icu::UnicodeString{bytes, "ibm-437"}.toUTF8String(name);
}

/// A ZIP link's target is its contents, UTF-8 whatever the flag says, which the charset of the names
/// decoded as code page 437; that maps every byte to a character of its own, so the bytes come back.
std::string as_code_page_437_bytes(const std::string& decoded) {
    const auto text = icu::UnicodeString::fromUTF8(decoded);
    std::string bytes(static_cast<std::size_t>(text.extract(0, text.length(), nullptr, 0, "ibm-437")), '\0');
    text.extract(0, text.length(), bytes.data(), static_cast<std::uint32_t>(bytes.size()), "ibm-437");
    return bytes;
}

ArchiveEntry describe_entry(archive_entry* header, std::string name, bool targets_in_code_page_437) {
    const auto kind = kind_of(header);
    const auto target = kind == ArchiveEntry::Kind::HardLink
                            ? text_of(archive_entry_hardlink_utf8(header), archive_entry_hardlink_w(header))
                            : text_of(archive_entry_symlink_utf8(header), archive_entry_symlink_w(header));
    std::string link_target = target.value_or("");
    if (kind == ArchiveEntry::Kind::SymbolicLink && targets_in_code_page_437)
        link_target = as_code_page_437_bytes(link_target);
    return {.name = std::move(name),
            .kind = kind,
            .executable = (archive_entry_perm(header) & 0100) != 0,
            .link_target = std::move(link_target),
            .size = archive_entry_size_is_set(header) != 0
                        ? std::optional{static_cast<std::uint64_t>(archive_entry_size(header))}
                        : std::nullopt};
}

/// What a ZIP reader says of a failure to read an entry's contents, with the library's own line beneath.
Error zip_failure(const char* reason) {
    const std::string line = reason ? reason : "The archive is damaged";
    const auto lower = to_ascii_lower(line);
    const auto holds = [&](std::string_view word) { return lower.find(word) != std::string::npos; };
    if (holds("unsupported zip compression"))
        return Error{line}.under("unsupported Zip archive: Compression method not supported");
    if (holds("crc"))
        return Error{line}.under("invalid Zip archive: Invalid checksum");
    return Error{"invalid Zip archive: " + line};
}

} // namespace

/// One pass over an archive, from its start.
class Archive::Reader {
public:
    Reader(const Archive& archive, Source& source, InflationLimit limit)
        : archive_of_{archive},
          source_{source},
          budget_{std::visit([](const auto& whole) -> std::uint64_t { return whole.size(); }, source),
                  limit} {
        const auto start = read_block();
        position_ = 0;
        choose_format(start);
        archive_read_set_callback_data(get(), this);
        archive_read_set_read_callback(get(), on_read);
        archive_read_set_seek_callback(get(), on_seek);
        check(archive_read_open1(get()));
    }

    std::optional<ArchiveEntry> next() {
        const platform::Utf8Locale names_in_utf8;
        archive_entry* header = nullptr;
        const int status = archive_read_next_header(get(), &header);
        if (status == ARCHIVE_EOF)
            return std::nullopt;
        // Warnings here are about owners, attributes and the like, which are not restored.
        if (status != ARCHIVE_WARN)
            check(status);
        auto name = name_of(header);
        if (!name)
            archive_of_.refuse("Invalid file path");
        current_ = describe_entry(header, std::move(*name), zip_names_in_code_page_437_);
        encrypted_ = archive_entry_is_encrypted(header) != 0;
        return current_;
    }

    bool is_zip() const { return zip_; }

    void read_contents(const ByteSink& sink) {
        if (zip_ && encrypted_)
            throw Error{"unsupported Zip archive: Password required to decrypt file"};
        budget_.begin(current_);
        contents_.resize(block_size);
        while (const auto count = archive_read_data(get(), contents_.data(), contents_.size())) {
            if (count < 0 && zip_ && !source_failure_)
                throw zip_failure(archive_error_string(get()));
            check(count);
            budget_.spend(static_cast<std::uint64_t>(count));
            sink({contents_.data(), static_cast<std::size_t>(count)});
        }
    }

private:
    archive* get() const { return archive_.get(); }

    void choose_format(std::string_view start) {
        zip_ = !is_gzip(start);
        if (!zip_) {
            check(archive_read_support_filter_gzip(get()));
            check(archive_read_support_format_tar(get()));
        } else if (start.starts_with("PK\5\6")) {
            // Nothing but an end record, which the other ZIP reader overlooks.
            check(archive_read_support_format_zip_streamable(get()));
        } else {
            // Going by the central directory notices a truncated archive, and knows modes and links.
            check(archive_read_support_format_zip_seekable(get()));
        }
        if (!is_gzip(start)) {
            // Names without the UTF-8 flag are code page 437, as ZIP prescribes, whatever the locale: in
            // Windows's "C" locale each byte would become the code point of its number. The conversion is
            // made for the locale of this moment. Without it, the names go by way of ICU.
            const platform::Utf8Locale names_in_utf8;
            zip_names_in_code_page_437_ =
                archive_read_set_format_option(get(), "zip", "hdrcharset", "CP437") == ARCHIVE_OK;
        }
    }

    void check(la_ssize_t status) const {
        if (status >= 0)
            return;
        if (source_failure_)
            throw Error{*source_failure_};
        const char* reason = archive_error_string(get());
        throw Error{reason ? reason : "The archive is damaged"};
    }

    std::string_view read_block() {
        const auto block = std::visit(Overloaded{
                                          [&](const std::string& bytes) {
                                              return std::string_view{bytes}.substr(
                                                  std::min<std::size_t>(position_, bytes.size()));
                                          },
                                          [&](platform::File& file) {
                                              block_.resize(block_size);
                                              file.seek(position_);
                                              return std::string_view{block_.data(), file.read(block_)};
                                          },
                                      },
                                      source_);
        position_ += block.size();
        return block;
    }

    la_int64_t seek(la_int64_t offset, int whence) {
        const auto size =
            std::visit([](const auto& source) -> std::uint64_t { return source.size(); }, source_);
        const auto origin = whence == SEEK_END ? size : whence == SEEK_CUR ? position_ : 0;
        position_ = origin + static_cast<std::uint64_t>(offset);
        if (position_ > size)
            throw Error{"The archive is damaged"};
        return static_cast<la_int64_t>(position_);
    }

    // No exception may pass through the library, so a failure waits in `source_failure_`.
    static la_ssize_t on_read(archive*, void* self, const void** data) {
        auto& reader = *static_cast<Reader*>(self);
        std::string_view block;
        reader.source_failure_ = attempt([&] { block = reader.read_block(); });
        *data = block.data();
        return reader.source_failure_ ? ARCHIVE_FATAL : static_cast<la_ssize_t>(block.size());
    }

    static la_int64_t on_seek(archive*, void* self, la_int64_t offset, int whence) {
        auto& reader = *static_cast<Reader*>(self);
        la_int64_t position = ARCHIVE_FATAL;
        reader.source_failure_ = attempt([&] { position = reader.seek(offset, whence); });
        return position;
    }

    const Archive& archive_of_;
    Source& source_;
    std::uint64_t position_ = 0;
    std::vector<char> block_;
    std::vector<char> contents_;
    std::optional<Error> source_failure_;
    InflationBudget budget_;
    ArchiveEntry current_;
    bool zip_names_in_code_page_437_ = false;
    bool zip_ = false;
    bool encrypted_ = false;
    std::unique_ptr<archive, decltype(&archive_read_free)> archive_{archive_read_new(), archive_read_free};
};

Archive::Archive(std::in_place_t, Source source) : source_{std::move(source)} {
    throwing_error([&] {
        Reader reader{*this, source_, limit_};
        zip_ = reader.is_zip();
        reader.next();
    });
}

void Archive::refuse(std::string_view reason) const {
    throw Error{zip_ ? "invalid Zip archive: " + std::string{reason} : std::string{reason}};
}

Archive::Archive(platform::File file) : Archive{std::in_place, std::move(file)} {}

Archive Archive::from_memory(std::string bytes) {
    return Archive{std::in_place, std::move(bytes)};
}

void Archive::for_each(const Visitor& visit) {
    throwing_error([&] {
        Reader reader{*this, source_, limit_};
        const Contents contents = [&](const ByteSink& sink) { reader.read_contents(sink); };
        while (const auto entry = reader.next())
            visit(*entry, contents);
    });
}

std::vector<ArchiveEntry> Archive::entries() {
    std::vector<ArchiveEntry> all;
    for_each([&](const ArchiveEntry& entry, const Contents&) { all.push_back(entry); });
    return all;
}

std::optional<std::string> Archive::read(std::string_view name) {
    // Of two entries with one name the later counts, as it does when they are extracted.
    std::optional<std::string> bytes;
    for_each([&](const ArchiveEntry& entry, const Contents& contents) {
        if (entry.kind != ArchiveEntry::Kind::File || entry.name != name)
            return;
        bytes.emplace();
        contents([&](std::string_view piece) { bytes->append(piece); });
    });
    return bytes;
}

bool Archive::is_empty() {
    return throwing_error([&] { return !Reader{*this, source_, limit_}.next(); });
}

} // namespace zorv
