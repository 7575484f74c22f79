/*
 * Parses and resolves web addresses through curl's URL parser, and percent-encodes text for use in
 * them. Parsing and resolving take one path: each reference is trimmed, its raw bytes are escaped,
 * and curl applies it to the address so far, whose parts are then copied out. No state outlives a
 * call.
 */
#include "net/url.h"

#include "base/text.h"

#include <curl/urlapi.h>
#include <fmt/core.h>

#include <memory>

namespace zorv::net {
namespace {

std::string encode_unless(bool (*is_kept)(char), std::string_view text) {
    std::string encoded;
    for (const char byte : text) {
        if (is_kept(byte))
            encoded += byte;
        else
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(byte));
    }
    return encoded;
}

// `%` is kept, so escapes that an address already has survive: `/a b%20` becomes `/a%20b%20`.
bool is_visible_ascii(char byte) {
    return byte > ' ' && byte <= '~';
}

// `%` is not kept here, so text is to be encoded just once: a second pass turns `%20` into
// `%2520`.
bool is_unreserved(char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

/// Each of the `references` is taken relative to the one before it.
std::optional<Url> follow(std::initializer_list<std::string_view> references) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed{curl_url(), curl_url_cleanup};
    for (const auto reference : references) {
        const auto encoded = encode_unless(is_visible_ascii, trim(reference));
        // Without flags curl guesses no scheme, so the first reference must be absolute. From the
        // path `/a/b`, a next reference `../c` leads to `/c`.
        if (curl_url_set(parsed.get(), CURLUPART_URL, encoded.c_str(), 0) != CURLUE_OK)
            return std::nullopt;
    }

    const auto part = [&](CURLUPart which, unsigned flags = 0) -> std::string {
        char* text = nullptr;
        curl_url_get(parsed.get(), which, &text, flags);
        const std::unique_ptr<char, decltype(&curl_free)> owner{text, curl_free};
        return text ? text : "";
    };
    // The flag fills in 443 for an `https` address that names no port, while `text` stays without
    // one.
    Url url{.text = part(CURLUPART_URL),
            .scheme = part(CURLUPART_SCHEME),
            .host = to_ascii_lower(part(CURLUPART_HOST)),
            .port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT)};
    if (url.scheme != "http" && url.scheme != "https")
        return std::nullopt;
    return url;
}

} // namespace

std::optional<Url> Url::parse(std::string_view text) {
    return follow({text});
}

std::optional<Url> Url::resolve(std::string_view location) const {
    return follow({text, location});
}

bool Url::is_loopback() const {
    return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

std::string percent_encode(std::string_view text) {
    return encode_unless(is_unreserved, text);
}

std::string form_encode(FormFields fields) {
    std::vector<std::string> pairs;
    for (const auto& [name, value] : fields)
        pairs.push_back(percent_encode(name) + '=' + percent_encode(value));
    return join(pairs, "&");
}

} // namespace zorv::net
