#include "platform/data_protection.h"

#include "platform/failure.h"
#include "platform/file.h"
#include "platform/file_system.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>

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
    apply_cipher(Direction::Seal, read_or_create_key(key_file), sealed);
    return sealed;
}

std::string unprotect_for_user(std::string_view sealed, const fs::path& key_file) {
    require(sealed.size() >= nonce_size + tag_size);
    File file{key_file, OpenMode::Read};
    std::string opened{sealed};
    apply_cipher(Direction::Open, read_key(file), opened);
    return opened.substr(nonce_size, opened.size() - nonce_size - tag_size);
}

} // namespace zorv::platform
