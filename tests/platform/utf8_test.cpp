#include "platform/system.h"
#include "platform/utf8.h"

#include <gmock/gmock.h>

namespace zorv::platform {
namespace {

const bool on_windows = host_system().name == windows_system.name;

// A name that is no Unicode text has none, where the plain conversion would pass it on or change it.
TEST(PathText, IsThereOnlyForANameThatIsUnicode) {
    for (const std::string_view text :
         {"", "mods/a b+[1].jar", "été", "音楽", "\xF0\x9F\x8E\xAE", "\xF4\x8F\xBF\xBF"})
        EXPECT_EQ(to_unicode_text(to_path(text)), std::string{text}) << text;
    if (on_windows) {
        for (const std::wstring_view name : {L"a\xD800", L"\xDC00z", L"\xDC00\xD800"})
            EXPECT_EQ(to_unicode_text(fs::path{name}), std::nullopt);
        EXPECT_EQ(to_unicode_text(fs::path{L"\xD83C\xDFAE"}), "\xF0\x9F\x8E\xAE");
        return;
    }
    // Cut short, a lone continuation, overlong, a surrogate, beyond U+10FFFF, and bytes that UTF-8 never
    // uses.
    for (const std::string_view bytes : {"a\xC3",
                                         "\xE9\x9F",
                                         "a\x80",
                                         "\xC0\xAF",
                                         "\xE0\x80\xAF",
                                         "\xF0\x80\x80\xAF",
                                         "\xED\xA0\x80",
                                         "\xF4\x90\x80\x80",
                                         "\xF5\x80\x80\x80",
                                         "\xFF",
                                         "\xC3\xA9\xC3"})
        EXPECT_EQ(to_unicode_text(fs::path{std::string{bytes}}), std::nullopt) << bytes;
}

} // namespace
} // namespace zorv::platform
