#include "platform/data_protection.h"

#include "platform/failure.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/linux/secret_store.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <optional>

// Sealed data is the nonce, the AES-256-GCM ciphertext and the tag.
namespace zorv::platform {
namespace {

constexpr int nonce_size = 12;
constexpr int tag_size = 16;

using Key = std::array<char, 32>;

unsigned char* bytes_of(char* data) {
    return reinterpret_cast<unsigned char*>(data);
}

void require(bool succeeded) {
    if (!succeeded)
        throw_error(std::errc::bad_message, "The data is damaged or was protected for another user");
}

void fill_randomly(std::span<char> buffer) {
    if (::RAND_bytes(bytes_of(buffer.data()), static_cast<int>(buffer.size())) != 1)
        throw_error(std::errc::io_error, "No random numbers are available");
}

Key read_key(File& file) {
    Key key{};
    require(file.read(key) == key.size());
    return key;
}

/// Nothing when the file is missing or too short to hold a key.
std::optional<Key> read_key_file(const fs::path& path) {
    auto file = File::try_open(path, OpenMode::Read);
    if (!file || file->size() < sizeof(Key))
        return std::nullopt;
    return read_key(*file);
}

/// A file too short for a key is one whose maker was killed, so nothing was ever sealed under it.
Key read_or_create_key(const fs::path& path) {
    fs::create_directories(fs::absolute(path).parent_path());
    auto created = File::try_open(path, OpenMode::CreateNew, Permissions::OwnerOnly);
    auto file = created ? std::move(*created) : File{path, OpenMode::Update};
    file.lock();
    if (file.size() >= sizeof(Key))
        return read_key(file);

    Key key{};
    fill_randomly(key);
    file.write({key.data(), key.size()});
    file.flush();
    flush_folder(path.parent_path());
    return key;
}

std::string to_hex(const Key& key) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        text += digits[byte >> 4U];
        text += digits[byte & 15U];
    }
    return text;
}

Key from_hex(std::string_view text) {
    Key key{};
    const auto value = [](char digit) {
        const auto position = std::string_view{"0123456789abcdef"}.find(digit);
        if (position == std::string_view::npos)
            throw_error(std::errc::bad_message, "The key in the secret store is damaged");
        return static_cast<unsigned>(position);
    };
    if (text.size() != 2 * key.size())
        throw_error(std::errc::bad_message, "The key in the secret store is damaged");
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<char>(value(text[2 * i]) << 4U | value(text[2 * i + 1]));
    return key;
}

/// The store names a folder's key by a random id kept beside the logins, not by the folder's path, so that a
/// data folder that is moved keeps its logins. The id is no secret: the key is in the store of this user.
fs::path store_id_file(const fs::path& key_file) {
    return fs::path{key_file}.replace_extension(".id");
}

std::optional<std::string> read_store_id(const fs::path& key_file) {
    auto file = File::try_open(store_id_file(key_file), OpenMode::Read);
    if (!file)
        return std::nullopt;
    std::string id(2 * sizeof(Key), '\0');
    if (file->read(id) != id.size())
        return std::nullopt;
    return id;
}

/// Under the key's lock, so that two launchers agree on one id.
std::string read_or_create_store_id(const fs::path& key_file) {
    if (auto id = read_store_id(key_file))
        return *id;
    Key random{};
    fill_randomly(random);
    const auto path = store_id_file(key_file);
    const auto scratch = to_path(to_utf8(path) + ".new");
    {
        File file{scratch, OpenMode::Truncate, Permissions::OwnerOnly};
        file.write(to_hex(random));
        file.flush();
    }
    fs::rename(scratch, path);
    flush_folder(path.parent_path());
    return to_hex(random);
}

struct PlacedKey {
    /// Nothing where none has been made yet.
    std::optional<Key> key;
    /// Where it is, or will be, for the log.
    std::string place;
};

/// Opening makes no key: nothing sealed under a new one could be opened, and a store that failed to
/// answer would have its key replaced.
enum class Use { Open, Seal };

constexpr std::string_view in_store = "the desktop's secret store";

PlacedKey in_file(const fs::path& key_file, std::string_view why, Use use) {
    return {use == Use::Seal ? read_or_create_key(key_file) : read_key_file(key_file),
            "the file " + to_utf8(key_file) + ", since " + std::string{why}};
}

/// Puts the key into the store: the one in the file if there is one, else a new one for sealing. The file
/// goes only once the store has given the key back, so that a failure on the way loses nothing.
PlacedKey settle_in_store(const fs::path& key_file, Use use) {
    const auto from_file = read_key_file(key_file);
    if (!from_file) {
        if (const auto id = read_store_id(key_file))
            if (const auto stored = SecretStore::find(*id))
                return {from_hex(*stored), std::string{in_store}};
        if (use == Use::Open)
            return {std::nullopt, std::string{in_store}};
    }
    const auto name = read_or_create_store_id(key_file);

    Key key{};
    if (from_file)
        key = *from_file;
    else
        fill_randomly(key);
    SecretStore::save(name, "Zorv Launcher login key " + name, to_hex(key));
    const auto back = SecretStore::find(name);
    if (!back || from_hex(*back) != key)
        throw_error(std::errc::io_error, "The secret store did not give the key back");

    if (entry_kind(key_file) == EntryKind::Missing)
        return {key, std::string{in_store}};
    remove_tree(key_file);
    flush_folder(key_file.parent_path());
    return {key, std::string{in_store} + ", moved there from " + to_utf8(key_file)};
}

/// The key, from the desktop's secret store where there is one, else from `key_file`.
PlacedKey find_key(const fs::path& key_file, Use use) {
    // Once the key is in the store, a file made while the store cannot be reached would later be moved over
    // it, and what was sealed under the stored key could no longer be opened.
    const auto id = read_key_file(key_file) ? std::nullopt : read_store_id(key_file);
    const auto without_store = [&](std::string_view why) {
        if (id)
            throw_error(std::errc::io_error,
                        std::string{"The key that protects the data of the current user is in "} +
                            std::string{in_store} + ", which cannot be used now (" + std::string{why} +
                            "); try again in the desktop's session");
        return in_file(key_file, why, use);
    };
    if (const auto why = SecretStore::why_unavailable())
        return without_store(*why);
    try {
        if (id)
            if (const auto stored = SecretStore::find(*id))
                return {from_hex(*stored), std::string{in_store}};
        // One launcher at a time moves or makes the key, or two could store different ones.
        fs::create_directories(fs::absolute(key_file).parent_path());
        File lock{to_path(to_utf8(key_file) + ".lock"), OpenMode::Append, Permissions::OwnerOnly};
        lock.lock();
        return settle_in_store(key_file, use);
    } catch (const std::system_error& error) {
        // A damaged key opens nothing, and is replaced.
        if (error.code() == std::errc::bad_message)
            return in_file(key_file, error.what(), use);
        return without_store(error.what());
    }
}

enum class Direction { Open = 0, Seal = 1 };

/// Transforms the middle of `sealed` in place, and writes or checks the tag at its end.
void apply_cipher(Direction direction, Key key, std::string& sealed) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&::EVP_CIPHER_CTX_free)> owner{::EVP_CIPHER_CTX_new(),
                                                                                  ::EVP_CIPHER_CTX_free};
    auto* context = owner.get();
    auto* nonce = bytes_of(sealed.data());
    auto* text = nonce + nonce_size;
    const int text_size = static_cast<int>(sealed.size()) - nonce_size - tag_size;
    auto* tag = text + text_size;

    int written = 0;
    require(context && ::EVP_CipherInit_ex(context,
                                           ::EVP_aes_256_gcm(),
                                           nullptr,
                                           bytes_of(key.data()),
                                           nonce,
                                           static_cast<int>(direction)) == 1);
    require(::EVP_CipherUpdate(context, text, &written, text, text_size) == 1);
    if (direction == Direction::Open)
        require(::EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, tag_size, tag) == 1);
    require(::EVP_CipherFinal_ex(context, tag, &written) == 1);
    if (direction == Direction::Seal)
        require(::EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, tag_size, tag) == 1);
}

} // namespace

std::string protect_for_user(std::string_view secret, const fs::path& key_file) {
    std::string sealed(nonce_size, '\0');
    fill_randomly(sealed);
    sealed.append(secret).append(tag_size, '\0');
    apply_cipher(Direction::Seal, find_key(key_file, Use::Seal).key.value(), sealed);
    return sealed;
}

std::string unprotect_for_user(std::string_view sealed, const fs::path& key_file) {
    require(sealed.size() >= nonce_size + tag_size);
    const auto key = find_key(key_file, Use::Open).key;
    require(key.has_value());
    std::string opened{sealed};
    apply_cipher(Direction::Open, *key, opened);
    return opened.substr(nonce_size, opened.size() - nonce_size - tag_size);
}

std::string user_protection_in_use(const fs::path& key_file) {
    const auto found = find_key(key_file, Use::Open);
    return std::string{"The key that protects the data of the current user "} +
           (found.key ? "is" : "will be") + " in " + found.place;
}

} // namespace zorv::platform
