/*
 * Answers web requests from handlers that a test registers, and records each request. The server
 * passes requests to State::respond, which picks handler and fault under a mutex and runs the
 * handler after releasing it. Handlers and spoilings are filed under the decoded address without
 * its query. The constructor sets proxy and certificate variables, so that clients which heed them
 * come to this server and accept its authority.
 */
#include "support/net/stand_in_web.h"

#include "base/error.h"
#include "base/files.h"
#include "support/net/web_server.h"
#include "support/platform/patience.h"
#include "support/platform/scoped_variable.h"
#include "support/platform/temporary_folder.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>

namespace zorv::test {
namespace {

// A fault that is still to be applied `times` more times; at zero the entry has no effect.
struct Spoiling {
    Fault fault = Fault::None;
    std::size_t times = 0;
};

/// A test may name an address as a document does, encoded and with its query.
std::string key_of(std::string_view url) {
    // The query is cut before decoding, so an encoded question mark stays part of the key:
    // "a%20b?x=1" becomes "a b".
    return decode_url(url.substr(0, url.find('?')));
}

} // namespace

struct StandInWeb::State {
    // The caller must hold the mutex. An exact address wins over any prefix, and the shared
    // pointer keeps the handler alive if it is replaced while it runs.
    std::shared_ptr<const Handler> handler_for(const std::string& url) const {
        if (const auto exact = handlers.find(url); exact != handlers.end())
            return exact->second;
        for (const auto& [prefix, handler] : prefix_handlers)
            if (url.starts_with(prefix))
                return handler;
        return nullptr;
    }

    std::optional<WebAnswer> respond(const WebRequest& request) {
        std::unique_lock lock{mutex};
        // Recorded before the offline check, so requests made while offline are listed too, though
        // they use up no spoiling.
        requests.push_back(request);
        requested.notify_all();
        if (is_offline)
            return std::nullopt;
        const auto handler = handler_for(request.url);
        std::optional<Fault> fault;
        if (const auto found = spoilings.find(request.url);
            found != spoilings.end() && found->second.times > 0) {
            // Counted down under the lock, so parallel requests cannot share one turn. With
            // `times` 2, the first two requests are spoiled and the third is not.
            --found->second.times;
            fault = found->second.fault;
        }
        // Handlers run without the lock, so they may call methods that take it, and a slow one
        // does not hold up other requests.
        lock.unlock();

        // The handler is not called here, so a spoiled request does not advance answers served in
        // turn.
        if (fault == Fault::Unavailable)
            return WebAnswer{.status = 503, .body = "Service Unavailable", .content_type = "text/plain"};
        auto answer = handler ? (*handler)(request) : WebAnswer{.status = 404};
        // A spoiling overrides the fault that the answer itself carries.
        answer.fault = fault.value_or(answer.fault);
        return answer;
    }

    std::mutex mutex;
    std::condition_variable requested;
    std::map<std::string, std::shared_ptr<const Handler>> handlers;
    /// Descending, so that a prefix comes before the shorter ones it starts with.
    std::map<std::string, std::shared_ptr<const Handler>, std::greater<>> prefix_handlers;
    std::map<std::string, Spoiling> spoilings;
    std::vector<WebRequest> requests;
    bool is_offline = false;

    // Declared before the variables, so these are undone before the folder with the certificate
    // file goes.
    TemporaryFolder folder;
    std::list<ScopedVariable> variables;
    // Last, so that it starts when all that respond uses exists, and is destroyed before any of
    // it.
    WebServer server{std::bind_front(&State::respond, this)};
};

StandInWeb::StandInWeb() : state_{std::make_unique<State>()} {
    const auto variables = environment();
    // The file is written before the variables that point to it are set.
    write_file(to_path(variables.at("SSL_CERT_FILE")), state_->server.authority().certificate_pem());
    for (const auto& [name, value] : variables)
        state_->variables.emplace_back(name, value);
}

StandInWeb::~StandInWeb() = default;

void StandInWeb::serve(std::string_view url, std::string body) {
    serve_answer(url, {.body = std::move(body)});
}

void StandInWeb::serve_answer(std::string_view url, WebAnswer answer) {
    handle(url, [answer = std::move(answer)](const WebRequest&) { return answer; });
}

void StandInWeb::serve_in_turn(std::string_view url, std::vector<WebAnswer> answers) {
    // The last answer repeats: with two answers, turns 0, 1 and 2 pick 0, 1 and 1. `answers` must
    // not be empty, or `at` throws. The counter is shared because an atomic cannot be copied along
    // with the lambda.
    handle(url,
           [answers = std::move(answers), turn = std::make_shared<std::atomic<std::size_t>>(0)](
               const WebRequest&) { return answers.at(std::min((*turn)++, answers.size() - 1)); });
}

void StandInWeb::handle(std::string_view url, Handler handler) {
    const std::scoped_lock lock{state_->mutex};
    state_->handlers[key_of(url)] = std::make_shared<const Handler>(std::move(handler));
}

void StandInWeb::handle_under(std::string_view prefix, Handler handler) {
    const std::scoped_lock lock{state_->mutex};
    state_->prefix_handlers[key_of(prefix)] = std::make_shared<const Handler>(std::move(handler));
}

void StandInWeb::spoil(std::string_view url, Fault fault, std::size_t times) {
    const std::scoped_lock lock{state_->mutex};
    // Replaces what was left of an earlier spoiling of this address.
    state_->spoilings[key_of(url)] = {fault, times};
}

void StandInWeb::spoil_certificate(std::string_view host, CertificateFault fault) {
    state_->server.authority().spoil(std::string{host}, fault);
}

void StandInWeb::set_offline(bool offline) {
    const std::scoped_lock lock{state_->mutex};
    state_->is_offline = offline;
}

std::vector<WebRequest> StandInWeb::requests() const {
    const std::scoped_lock lock{state_->mutex};
    return state_->requests;
}

std::vector<WebRequest> StandInWeb::requests_to(std::string_view url) const {
    // Filters a copy, so the record stays whole and the lock is already released.
    auto matching = requests();
    std::erase_if(matching, [key = key_of(url)](const WebRequest& request) { return request.url != key; });
    return matching;
}

std::vector<std::string> StandInWeb::requested_urls() const {
    std::vector<std::string> urls;
    for (const auto& request : requests())
        urls.push_back(request.url);
    return urls;
}

void StandInWeb::wait_for_request(std::string_view url) const {
    std::unique_lock lock{state_->mutex};
    // Requests already on record count, so the wait may end at once; forget them first to await a
    // new one. Waiting releases the lock, which respond needs to record.
    const auto has_arrived = [&, key = key_of(url)] {
        return std::ranges::count(state_->requests, key, &WebRequest::url) > 0;
    };
    if (!state_->requested.wait_for(lock, patience(), has_arrived))
        fail("{} was never requested", url);
}

void StandInWeb::forget_requests() {
    const std::scoped_lock lock{state_->mutex};
    state_->requests.clear();
}

std::size_t StandInWeb::connection_count() const {
    return state_->server.connection_count();
}

std::string StandInWeb::local_url(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}{}", state_->server.port(), path);
}

std::map<std::string, std::string> StandInWeb::environment() const {
    // Both schemes go through the same plain HTTP port, while loopback addresses, such as those of
    // local_url, bypass the proxy.
    return {{"https_proxy", local_url("")},
            {"http_proxy", local_url("")},
            {"no_proxy", "127.0.0.1,localhost"},
            {"SSL_CERT_FILE", to_utf8(state_->folder / "authority.pem")}};
}

} // namespace zorv::test
