/*
 * Starts Node.js and talks to it over the child's channel. A frame is two four-byte sizes, a JSON
 * text and raw bytes, in that order, both ways. `ask` sends one request, then serves the imports
 * that come back until a frame without one arrives, which is the answer or an error. The sides
 * take turns, so a request broken off midway leaves the channel at an unknown point;
 * `owes_answer_` remembers that, and `is_usable` then rules the process out.
 */
#include "plugin/wasm/node_process.h"

#include "base/error.h"
#include "base/files.h"
#include "base/json/form.h"
#include "platform/environment.h"

#include <limits>

namespace zorv::plugin {
namespace {

constexpr std::size_t size_width = 4;
constexpr std::string_view channel_closed = "Channel closed";

platform::Child start_node() {
    const auto runtime = platform::executable_path().parent_path() / "wasm-runtime";
    const auto script = runtime / "main.mjs";
    if (!path_exists(script))
        fail("{} is missing. Reinstall the launcher to use WebAssembly plugins", to_utf8(script));

    // Windows builds carry their own, beside the scripts that it runs.
    const auto name = fmt::format("node{}", platform::host_system().executable_suffix);
    // The bundled program wins if it exists; otherwise the bare name leaves the search to the
    // system.
    const auto bundled = runtime / to_path(name);
    try {
        // Options that the player has set for their own scripts are not meant for ours. Without a title of
        // its own, Node.js on Windows asks its console for one and stops on an assertion where that has none.
        return platform::Child::spawn(
            {.program = path_exists(bundled) ? to_utf8(bundled) : name,
             .arguments = {"--title=zorv-wasm-runtime", "--no-warnings", to_utf8(script)},
             .environment = {{"NODE_OPTIONS", ""}}},
            {.channel = true});
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::no_such_file_or_directory)
            fail("WebAssembly plugins need Node.js. Install version 20 or later from https://nodejs.org");
        throw Error::current().under("Failed to start Node.js");
    }
}

std::string encode_size(std::size_t size) {
    if (size > std::numeric_limits<std::uint32_t>::max())
        fail("The data is too large for a WebAssembly plugin");
    std::string bytes;
    // Lowest byte first, whatever the machine's own order: 300 becomes 2C 01 00 00. `decode_size`
    // relies on the same order.
    for (std::size_t index = 0; index < size_width; ++index)
        bytes += static_cast<char>(size >> (8 * index));
    return bytes;
}

std::size_t decode_size(std::string_view bytes) {
    std::size_t size = 0;
    // The cast to `unsigned char` matters: where `char` is signed, a byte from 0x80 up would be
    // negative and spoil the higher bits.
    for (std::size_t index = 0; index < size_width; ++index)
        size |= std::size_t{static_cast<unsigned char>(bytes[index])} << (8 * index);
    return size;
}

/// From messages that are listed outermost first.
Error error_of(std::vector<std::string> messages) {
    // Starts from the innermost message and wraps outwards: for {a, b, c} it begins with c, then
    // puts it under b, then under a. With an empty list the index wraps round and `at` throws.
    Error error{messages.at(messages.size() - 1)};
    for (auto message = messages.rbegin() + 1; message != messages.rend(); ++message)
        error = error.under(std::move(*message));
    return error;
}

} // namespace

NodeProcess::NodeProcess() : child_{start_node()} {}

NodeProcess::Frame NodeProcess::ask(const json::Value& request, std::string_view bytes,
                                    const std::stop_token& stop, const WasmImports& imports) {
    // Set before the first byte is sent, so that an exception from sending, receiving or serving
    // leaves it true.
    owes_answer_ = true;
    send(request, bytes, stop);
    auto frame = receive(stop);
    for (; frame.message.find("import"); frame = receive(stop))
        serve_import(frame.message, imports, stop);
    // Cleared before the error check, since an error is an answer too: the process stays usable
    // after it. `NodeRuntime::compile` depends on this to tell a refused component from a broken
    // process.
    owes_answer_ = false;

    if (const auto* messages = frame.message.find("error"))
        throw error_of(json::read<std::vector<std::string>>(*messages));
    return frame;
}

bool NodeProcess::is_usable() {
    return !owes_answer_ && !child_.try_wait();
}

void NodeProcess::kill() {
    child_.kill();
    child_.wait();
}

void NodeProcess::serve_import(const json::Value& request, const WasmImports& imports,
                               const std::stop_token& stop) {
    // A guest that keeps the channel busy never makes us wait, which is where a stop is otherwise noticed.
    throw_if_cancelled(stop);
    ImportResult result;
    const auto error = attempt([&] {
        result =
            imports(json::expect_string(*request.find("import")), json::expect_array(*request.find("args")));
    });
    // A failed import is answered, not thrown, so the guest can handle it and the exchange goes
    // on. Only the outermost message is sent.
    if (error)
        send(json::Object{{"error", error->message()}}, {}, stop);
    else if (const auto* list = std::get_if<WasmBytes>(&result))
        send(json::Object{}, list->bytes, stop);
    else
        send(json::Object{{"value", std::get<json::Value>(std::move(result))}}, {}, stop);
}

void NodeProcess::send(const json::Value& message, std::string_view bytes, const std::stop_token& stop) {
    const auto text = json::to_text(message);
    // Both sizes are checked before anything is written, so data that is too large leaves no half
    // frame on the channel.
    const auto head = encode_size(text.size()) + encode_size(bytes.size()) + text;
    with_context(channel_closed, [&] {
        child_.channel().write(head, stop);
        if (!bytes.empty())
            child_.channel().write(bytes, stop);
    });
}

NodeProcess::Frame NodeProcess::receive(const std::stop_token& stop) {
    // Eight bytes: the first four give the length of the JSON text, the rest that of the bytes
    // after it.
    const auto sizes = read(2 * size_width, stop);
    auto message = json::parse(read(decode_size(sizes), stop));
    return {std::move(message), read(decode_size(sizes.substr(size_width)), stop)};
}

std::string NodeProcess::read(std::size_t size, const std::stop_token& stop) {
    std::string bytes(size, '\0');
    with_context(channel_closed, [&] {
        // A read may bring less than was asked for, so this repeats until the buffer is full. A
        // size of 0 reads nothing, as for a frame without bytes.
        for (std::span<char> rest{bytes}; !rest.empty();) {
            const auto count = child_.channel().read(rest, stop);
            if (count == 0)
                fail("Node.js has ended");
            rest = rest.subspan(count);
        }
    });
    return bytes;
}

} // namespace zorv::plugin
