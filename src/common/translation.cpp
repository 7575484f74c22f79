/*
 * Builds a table of the English texts from the message list, in key order, so that a key's number
 * is its index.
 */
#include "common/translation.h"

#include <array>

namespace zorv {
namespace {

#define ZORV_MESSAGE_ENGLISH(name, names, english, persian) std::string_view{english},
constexpr auto english_texts = std::to_array({ZORV_OUTPUT_MESSAGES(ZORV_MESSAGE_ENGLISH)});
#undef ZORV_MESSAGE_ENGLISH

} // namespace

std::string_view default_text(TranslationKey key) {
    return english_texts.at(static_cast<std::size_t>(key));
}

} // namespace zorv
