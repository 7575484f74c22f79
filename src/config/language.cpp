#include "config/language.h"

#include "base/json/choice.h"

#include <algorithm>
#include <array>

namespace zorv::config {
namespace {

// In the order of the enumeration.
// clang-format off
constexpr auto names = std::to_array<std::string_view>({
    "afrikaans", "arabic", "asturian", "azerbaijani", "bashkir", "bavarian", "belarusian", "bulgarian",
    "breton", "brabantian", "bosnian", "catalan", "czech", "welsh", "danish", "austrian_german",
    "swiss_german", "german", "greek", "australian_english", "canadian_english", "british_english",
    "new_zealand_english", "pirate_speak", "upside_down", "american_english", "anglish", "shakespearean",
    "esperanto", "argentinian_spanish", "chilean_spanish", "ecuadorian_spanish", "european_spanish",
    "mexican_spanish", "uruguayan_spanish", "venezuelan_spanish", "andalusian", "estonian", "basque",
    "persian", "finnish", "filipino", "faroese", "canadian_french", "european_french", "east_franconian",
    "friulian", "frisian", "irish", "scottish_gaelic", "galician", "hawaiian", "hebrew", "hindi",
    "croatian", "hungarian", "armenian", "indonesian", "igbo", "ido", "icelandic", "interslavic", "italian",
    "japanese", "lojban", "georgian", "kazakh", "kannada", "korean", "kolsch", "cornish", "latin",
    "luxembourgish", "limburgish", "lombard", "lolcat", "lithuanian", "latvian", "classical_chinese",
    "macedonian", "mongolian", "malay", "maltese", "nahuatl", "low_german", "dutch_flemish", "dutch",
    "norwegian_nynorsk", "norwegian_bokmal", "occitan", "elfdalian", "polish", "brazilian_portuguese",
    "european_portuguese", "quenya", "romanian", "russian_pre_revolutionary", "russian", "rusyn",
    "northern_sami", "slovak", "slovenian", "somali", "albanian", "serbian", "swedish",
    "upper_saxon_german", "silesian", "tamil", "thai", "tagalog", "klingon", "toki_pona", "turkish",
    "tatar", "ukrainian", "valencian", "venetian", "vietnamese", "yiddish", "yoruba", "chinese_simplified",
    "chinese_traditional_hong_kong", "chinese_traditional_taiwan", "malay_jawi",
});
// clang-format on
static_assert(names.size() == static_cast<std::size_t>(Language::MalayJawi) + 1);

} // namespace

std::optional<Language> parse_language(std::string_view name) {
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? std::nullopt : std::optional{static_cast<Language>(found - names.begin())};
}

json::Form<Language> describe(json::Tag<Language>) {
    std::vector<std::pair<std::string_view, Language>> table;
    table.reserve(names.size());
    for (const auto name : names)
        table.emplace_back(name, static_cast<Language>(table.size()));
    return json::enumeration<Language>("Language", table);
}

} // namespace zorv::config
