#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorv::net {

// The launcher's sentences for the player about a server that refuses or fails a request, worded here once
// for every client. `who` is the service as players know it, or else its host; `again` is from when it may be
// asked again, as a player reads it, where the server said. What to do about a refusal of the request itself
// is each service's own, which its client gives as advice.

/// What to do about a refusal of a request that the launcher makes as its service documents it: most often
/// the service has changed what it takes, which a newer launcher knows.
inline constexpr const char* refusal_advice_to_update =
    "Try again later, and if it lasts, look for an update of the launcher";

/// The server's own failure, 500 to 599, which nothing the player does mends but waiting.
std::string failure_sentence(std::string_view who, int status, const std::optional<std::string>& again = {});

/// A refusal for the server's limit on requests that the launcher does not wait out.
std::string limit_sentence(std::string_view who, const std::optional<std::string>& again = {});

/// A limit that the service names, such as one for requests without a sign-in, spent until `again`.
std::string spent_limit_sentence(std::string_view limit_name, const std::optional<std::string>& again);

/// A limit that did not lift after the launcher waited for it twice.
std::string unlifted_limit_sentence(std::string_view who, const std::optional<std::string>& again);

/// A refusal that names no reason at all.
std::string unexplained_refusal_sentence(std::string_view who, int status);

/// A refusal of this copy of the launcher itself, whatever it asks, with the service's `words` for it where
/// it gives any, and `advice`.
std::string not_allowed_sentence(std::string_view who, std::string_view words, std::string_view advice);

/// A refusal that the client has no words of its own for, by its status: the server's failure, its limit,
/// nothing at the address with `advice`, or a refusal of the request with `advice`.
std::string refusal_sentence(std::string_view who, int status, std::string_view advice);

} // namespace zorv::net
