// Measures what the program asks of its libraries: reading the authorities at the first handshake, and
// reading and storing JSON. Each figure is a ratio of medians taken in turns in one run.

#include "base/files.h"
#include "base/json/readers.h"
#include "base/json/value.h"
#include "figure.h"
#include "game/asset_index.h"
#include "net/http.h"
#include "platform/utf8.h"
#include "support/net/stand_in_web.h"
#include "support/platform/scoped_variable.h"
#include "support/platform/temporary_folder.h"
#include "timing.h"

#include <openssl/pem.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

namespace zorv {
namespace {

namespace fs = std::filesystem;

std::string subject_hash_of(const std::string& certificate_pem) {
    const std::shared_ptr<BIO> source{BIO_new_mem_buf(certificate_pem.data(), -1), BIO_free};
    const std::shared_ptr<X509> certificate{PEM_read_bio_X509(source.get(), nullptr, nullptr, nullptr),
                                            X509_free};
    return fmt::format("{:08x}", X509_subject_name_hash(certificate.get()));
}

/// The first request of a new client, which reads the authorities, through the system's own and the stand-in
/// web's: once from a hashed folder, as a system without `SSL_CERT_FILE` has them, once from one bundle,
/// as the tests and `bench/launch` give them.
bool trust() {
    const fs::path system_folder = "/etc/ssl/certs";
    const fs::path system_bundle = system_folder / "ca-certificates.crt";
    if (!fs::exists(system_bundle)) {
        fmt::print("No bundle of the system's authorities at {}\n", platform::to_utf8(system_bundle));
        return false;
    }
    test::StandInWeb web;
    web.serve("https://a.example/", "trusted");
    const auto ours = read_file(platform::to_path(web.environment().at("SSL_CERT_FILE")));
    const test::TemporaryFolder work;
    const auto folder = work / "hashed";
    fs::create_directory(folder);
    for (const auto& entry : fs::directory_iterator{system_folder})
        if (const auto name = platform::to_utf8(entry.path().filename()); name.size() > 9 && name[8] == '.')
            fs::create_symlink(fs::canonical(entry.path()), folder / entry.path().filename());
    // OpenSSL looks for the names of a hash in order, up to the first that is missing.
    int count = 0;
    while (fs::exists(folder / fmt::format("{}.{}", subject_hash_of(ours), count)))
        ++count;
    write_file(folder / fmt::format("{}.{}", subject_hash_of(ours), count), ours);
    write_file(work / "bundle.pem", read_file(system_bundle) + ours);

    const auto first_request = [](const fs::path& file, const fs::path& dir) {
        return [file, dir] {
            const test::ScopedVariable bundle{
                "SSL_CERT_FILE", file.empty() ? std::nullopt : std::optional{platform::to_utf8(file)}};
            const test::ScopedVariable hashed{"SSL_CERT_DIR", platform::to_utf8(dir)};
            const net::HttpClient client;
            if (client.send({"https://a.example/"}, {}).read_body() != "trusted")
                throw std::runtime_error{"the stand-in web answered otherwise"};
        };
    };
    const auto request_again = [] {
        static const net::HttpClient client;
        client.send({"https://a.example/"}, {}).read_body();
    };
    request_again();
    const auto times = bench::medians_in_turns(
        {first_request({}, folder), first_request(work / "bundle.pem", {}), request_again}, 40);
    fmt::print("first request: {:.2f} ms from a hashed folder, {:.2f} ms from a bundle, {:.2f} ms on an open "
               "connection\n",
               times[0],
               times[1],
               times[2]);
    return bench::figure(
        "first request, authorities from a hashed folder / from a bundle", times[0] / times[1], 0.8);
}

/// An asset index of 4,000 objects, as the launcher reads it, and a language file of 700 kB, as it stores
/// one.
bool reading_json() {
    std::mt19937_64 random{27};
    const auto hex = [&] {
        return fmt::format("{:016x}{:016x}{:08x}", random(), random(), random() % (1ULL << 32));
    };
    std::string index = "{\"objects\": {";
    for (int number = 0; number < 4000; ++number)
        index += fmt::format(R"({}"minecraft/sounds/made/up/sound{}.ogg": {{"hash": "{}", "size": {}}})",
                             number ? ", " : "",
                             number,
                             hex(),
                             random() % 3'000'000);
    index += "}}";
    std::string language = "{\n";
    for (int number = 0; language.size() < 700'000; ++number)
        language += fmt::format(R"({}  "block.minecraft.made_up_{}": "Made-up block n\u00b0 {} \"{}\"")",
                                number ? ",\n" : "",
                                number,
                                number,
                                hex());
    language += "\n}\n";

    const test::TemporaryFolder work;
    const auto stored = work / "stored.json";
    const auto read = json::parse(language);
    const std::vector<std::function<void()>> works{
        [&] { (void)json::readers::plain(index); },
        [&] { (void)json::readers::general(index); },
        [&] { (void)json::readers::plain(language); },
        [&] { (void)json::to_text(read.normalized()); },
        [&] { write_file(stored, language); },
        [&] { write_file(stored, json::to_text(json::parse(language).normalized())); },
        [&] { (void)json::readers::general(language); },
        [&] { (void)json::read<game::AssetIndex>(json::parse(index)); },
        [&] { (void)json::read_text<game::AssetIndex>(index); },
    };
    const auto times = bench::medians_in_turns(works, 40);
    fmt::print(
        "asset index of {} kB: {:.2f} ms by simdjson, {:.2f} ms by nlohmann, into its record {:.2f} ms "
        "by the simdjson tree and {:.2f} ms straight from the text; language file of {} kB: "
        "{:.2f} ms to read by simdjson, {:.2f} ms by nlohmann, {:.2f} ms to normalise and print, {:.2f} ms "
        "to write as it came, {:.2f} ms to store (read, normalise, print and write)\n",
        index.size() / 1000,
        times[0],
        times[1],
        times[7],
        times[8],
        language.size() / 1000,
        times[2],
        times[6],
        times[3],
        times[4],
        times[5]);
    const bool quick = bench::figure("reading an asset index, simdjson / nlohmann", times[0] / times[1], 0.8);
    // Against reading it as before simdjson: writing depends on the disk more than on the program.
    const bool storing =
        bench::figure("storing a JSON asset / reading it by nlohmann", times[5] / times[6], 4);
    return quick && storing;
}

} // namespace
} // namespace zorv

int main(int argc, char** argv) {
    const std::vector<std::string_view> parts{argv + 1, argv + argc};
    const auto wanted = [&](std::string_view part) {
        return parts.empty() || std::ranges::count(parts, part);
    };
    bool met = true;
    if (wanted("trust"))
        met = zorv::trust() && met;
    if (wanted("json"))
        met = zorv::reading_json() && met;
    return met ? 0 : 1;
}
