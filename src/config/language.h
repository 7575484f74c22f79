#pragma once

#include "base/json/form.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorv::config {

/// The languages of the game. One is the launcher's preference, which packages may test.
// clang-format off
enum class Language : std::uint8_t {
    Afrikaans, Arabic, Asturian, Azerbaijani, Bashkir, Bavarian, Belarusian, Bulgarian, Breton, Brabantian,
    Bosnian, Catalan, Czech, Welsh, Danish, AustrianGerman, SwissGerman, German, Greek, AustralianEnglish,
    CanadianEnglish, BritishEnglish, NewZealandEnglish, PirateSpeak, UpsideDown, AmericanEnglish, Anglish,
    Shakespearean, Esperanto, ArgentinianSpanish, ChileanSpanish, EcuadorianSpanish, EuropeanSpanish,
    MexicanSpanish, UruguayanSpanish, VenezuelanSpanish, Andalusian, Estonian, Basque, Persian, Finnish,
    Filipino, Faroese, CanadianFrench, EuropeanFrench, EastFranconian, Friulian, Frisian, Irish,
    ScottishGaelic, Galician, Hawaiian, Hebrew, Hindi, Croatian, Hungarian, Armenian, Indonesian, Igbo, Ido,
    Icelandic, Interslavic, Italian, Japanese, Lojban, Georgian, Kazakh, Kannada, Korean, Kolsch, Cornish,
    Latin, Luxembourgish, Limburgish, Lombard, Lolcat, Lithuanian, Latvian, ClassicalChinese, Macedonian,
    Mongolian, Malay, Maltese, Nahuatl, LowGerman, DutchFlemish, Dutch, NorwegianNynorsk, NorwegianBokmal,
    Occitan, Elfdalian, Polish, BrazilianPortuguese, EuropeanPortuguese, Quenya, Romanian,
    RussianPreRevolutionary, Russian, Rusyn, NorthernSami, Slovak, Slovenian, Somali, Albanian, Serbian,
    Swedish, UpperSaxonGerman, Silesian, Tamil, Thai, Tagalog, Klingon, TokiPona, Turkish, Tatar, Ukrainian,
    Valencian, Venetian, Vietnamese, Yiddish, Yoruba, ChineseSimplified, ChineseTraditionalHongKong,
    ChineseTraditionalTaiwan, MalayJawi,
};
// clang-format on

/// By the name that JSON and package scripts use: "american_english".
std::optional<Language> parse_language(std::string_view name);

json::Form<Language> describe(json::Tag<Language>);

} // namespace zorv::config
