#include "config/language.h"

#include "base/enum_order.h"
#include "base/json/choice.h"
#include "base/name_table.h"

#include <array>

namespace zorv::config {
namespace {

using enum Language;

// clang-format off
constexpr auto names = std::to_array<Named<Language>>({
    {"afrikaans", Afrikaans}, {"arabic", Arabic}, {"asturian", Asturian}, {"azerbaijani", Azerbaijani},
    {"bashkir", Bashkir}, {"bavarian", Bavarian}, {"belarusian", Belarusian}, {"bulgarian", Bulgarian},
    {"breton", Breton}, {"brabantian", Brabantian}, {"bosnian", Bosnian}, {"catalan", Catalan}, {"czech", Czech},
    {"welsh", Welsh}, {"danish", Danish}, {"austrian_german", AustrianGerman}, {"swiss_german", SwissGerman},
    {"german", German}, {"greek", Greek}, {"australian_english", AustralianEnglish},
    {"canadian_english", CanadianEnglish}, {"british_english", BritishEnglish},
    {"new_zealand_english", NewZealandEnglish}, {"pirate_speak", PirateSpeak}, {"upside_down", UpsideDown},
    {"american_english", AmericanEnglish}, {"anglish", Anglish}, {"shakespearean", Shakespearean},
    {"esperanto", Esperanto}, {"argentinian_spanish", ArgentinianSpanish}, {"chilean_spanish", ChileanSpanish},
    {"ecuadorian_spanish", EcuadorianSpanish}, {"european_spanish", EuropeanSpanish},
    {"mexican_spanish", MexicanSpanish}, {"uruguayan_spanish", UruguayanSpanish},
    {"venezuelan_spanish", VenezuelanSpanish}, {"andalusian", Andalusian}, {"estonian", Estonian},
    {"basque", Basque}, {"persian", Persian}, {"finnish", Finnish}, {"filipino", Filipino}, {"faroese", Faroese},
    {"canadian_french", CanadianFrench}, {"european_french", EuropeanFrench}, {"east_franconian", EastFranconian},
    {"friulian", Friulian}, {"frisian", Frisian}, {"irish", Irish}, {"scottish_gaelic", ScottishGaelic},
    {"galician", Galician}, {"hawaiian", Hawaiian}, {"hebrew", Hebrew}, {"hindi", Hindi}, {"croatian", Croatian},
    {"hungarian", Hungarian}, {"armenian", Armenian}, {"indonesian", Indonesian}, {"igbo", Igbo}, {"ido", Ido},
    {"icelandic", Icelandic}, {"interslavic", Interslavic}, {"italian", Italian}, {"japanese", Japanese},
    {"lojban", Lojban}, {"georgian", Georgian}, {"kazakh", Kazakh}, {"kannada", Kannada}, {"korean", Korean},
    {"kolsch", Kolsch}, {"cornish", Cornish}, {"latin", Latin}, {"luxembourgish", Luxembourgish},
    {"limburgish", Limburgish}, {"lombard", Lombard}, {"lolcat", Lolcat}, {"lithuanian", Lithuanian},
    {"latvian", Latvian}, {"classical_chinese", ClassicalChinese}, {"macedonian", Macedonian},
    {"mongolian", Mongolian}, {"malay", Malay}, {"maltese", Maltese}, {"nahuatl", Nahuatl},
    {"low_german", LowGerman}, {"dutch_flemish", DutchFlemish}, {"dutch", Dutch},
    {"norwegian_nynorsk", NorwegianNynorsk}, {"norwegian_bokmal", NorwegianBokmal}, {"occitan", Occitan},
    {"elfdalian", Elfdalian}, {"polish", Polish}, {"brazilian_portuguese", BrazilianPortuguese},
    {"european_portuguese", EuropeanPortuguese}, {"quenya", Quenya}, {"romanian", Romanian},
    {"russian_pre_revolutionary", RussianPreRevolutionary}, {"russian", Russian}, {"rusyn", Rusyn},
    {"northern_sami", NorthernSami}, {"slovak", Slovak}, {"slovenian", Slovenian}, {"somali", Somali},
    {"albanian", Albanian}, {"serbian", Serbian}, {"swedish", Swedish}, {"upper_saxon_german", UpperSaxonGerman},
    {"silesian", Silesian}, {"tamil", Tamil}, {"thai", Thai}, {"tagalog", Tagalog}, {"klingon", Klingon},
    {"toki_pona", TokiPona}, {"turkish", Turkish}, {"tatar", Tatar}, {"ukrainian", Ukrainian},
    {"valencian", Valencian}, {"venetian", Venetian}, {"vietnamese", Vietnamese}, {"yiddish", Yiddish},
    {"yoruba", Yoruba}, {"chinese_simplified", ChineseSimplified},
    {"chinese_traditional_hong_kong", ChineseTraditionalHongKong},
    {"chinese_traditional_taiwan", ChineseTraditionalTaiwan}, {"malay_jawi", MalayJawi},
});
// clang-format on
static_assert(rows_in_enum_order(names, &Named<Language>::second));

} // namespace

std::optional<Language> parse_language(std::string_view name) {
    return find_named(names, name);
}

json::Form<Language> describe(json::Tag<Language>) {
    return json::enumeration<Language>("Language", names);
}

} // namespace zorv::config
