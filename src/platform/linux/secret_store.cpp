#include "platform/linux/secret_store.h"

#include "platform/environment.h"
#include "platform/failure.h"
#include "platform/launcher_variables.h"

#include <dlfcn.h>

#include <cstdint>
#include <memory>
#include <mutex>

namespace zorv::platform {
namespace {

// The few declarations of libsecret and GLib that are used, as their stable interfaces define them. Loaded
// at run time, the library needs no headers to build against.

struct GError {
    std::uint32_t domain;
    int code;
    char* message;
};

struct SchemaAttribute {
    const char* name;
    int type; // 0: a text
};

struct Schema {
    const char* name;
    int flags; // 0: the schema's name is matched too
    SchemaAttribute attributes[32];
    int reserved;
    void* reserved1;
    void* reserved2;
    void* reserved3;
    void* reserved4;
    void* reserved5;
    void* reserved6;
    void* reserved7;
};

using LookupSync = char* (*)(const Schema*, void* cancellable, GError**, ...);
using StoreSync = int (*)(const Schema*, const char* collection, const char* label, const char* password,
                          void* cancellable, GError**, ...);
using PasswordFree = void (*)(char*);
using ErrorFree = void (*)(GError*);

constexpr const char* path_attribute = "file";

const Schema schema{
    .name = "zorv.launcher.ProtectionKey", .flags = 0, .attributes = {{path_attribute, 0}, {nullptr, 0}}};

struct Library {
    void* handle = nullptr;
    LookupSync lookup = nullptr;
    StoreSync store = nullptr;
    PasswordFree free_password = nullptr;
    ErrorFree free_error = nullptr;
    std::string failure;
};

template <class Function>
Function symbol(void* handle, const char* name) {
    return reinterpret_cast<Function>(::dlsym(handle, name));
}

const Library& library() {
    static const Library loaded = [] {
        Library library;
        library.handle = ::dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library.handle) {
            library.failure = "libsecret is not installed";
            return library;
        }
        library.lookup = symbol<LookupSync>(library.handle, "secret_password_lookup_sync");
        library.store = symbol<StoreSync>(library.handle, "secret_password_store_sync");
        library.free_password = symbol<PasswordFree>(library.handle, "secret_password_free");
        // GLib comes with libsecret, so its symbols are found through it.
        library.free_error = symbol<ErrorFree>(library.handle, "g_error_free");
        if (!library.lookup || !library.store || !library.free_password || !library.free_error)
            library.failure = "libsecret lacks the functions that are needed";
        return library;
    }();
    return loaded;
}

/// One call at a time: they wait for the same service, and the library's own locking is not promised.
std::mutex& calls() {
    static std::mutex mutex;
    return mutex;
}

[[noreturn]] void throw_store_error(GError* error, std::string_view doing) {
    std::string text =
        std::string{doing} + ": " + (error && error->message ? error->message : "unknown error");
    if (error)
        library().free_error(error);
    throw_error(std::errc::io_error, text);
}

} // namespace

std::optional<std::string> SecretStore::why_unavailable() {
    // A desktop session names its bus. Without one, GLib would try to start a bus of its own for the display.
    const auto address = environment_variable(variable::message_bus);
    if (!address || address->empty())
        return "the session names no message bus (DBUS_SESSION_BUS_ADDRESS)";
    if (const auto& failure = library().failure; !failure.empty())
        return failure;
    return std::nullopt;
}

std::optional<std::string> SecretStore::find(const std::string& file) {
    const auto& secret = library();
    const std::lock_guard lock{calls()};
    GError* error = nullptr;
    char* found = secret.lookup(&schema, nullptr, &error, path_attribute, file.c_str(), nullptr);
    if (error)
        throw_store_error(error, "The secret store cannot be read");
    if (!found)
        return std::nullopt;
    const std::unique_ptr<char, PasswordFree> owner{found, secret.free_password};
    return std::string{found};
}

void SecretStore::save(const std::string& file, const std::string& label, const std::string& secret_text) {
    const auto& secret = library();
    const std::lock_guard lock{calls()};
    GError* error = nullptr;
    const int stored = secret.store(&schema,
                                    "default",
                                    label.c_str(),
                                    secret_text.c_str(),
                                    nullptr,
                                    &error,
                                    path_attribute,
                                    file.c_str(),
                                    nullptr);
    if (error || !stored)
        throw_store_error(error, "The secret store cannot be written");
}

} // namespace zorv::platform
