#pragma once

#include "base/json/form.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorv::config {

/// The languages of the game. One is the launcher's preference, which packages may test.
/// Packages may give one by its number, so each keeps the one it has.
// clang-format off
enum class Language : std::uint8_t {
    Afrikaans = 0, Arabic = 1, Asturian = 2, Azerbaijani = 3, Bashkir = 4, Bavarian = 5, Belarusian = 6,
    Bulgarian = 7, Breton = 8, Brabantian = 9, Bosnian = 10, Catalan = 11, Czech = 12, Welsh = 13, Danish = 14,
    AustrianGerman = 15, SwissGerman = 16, German = 17, Greek = 18, AustralianEnglish = 19, CanadianEnglish = 20,
    BritishEnglish = 21, NewZealandEnglish = 22, PirateSpeak = 23, UpsideDown = 24, AmericanEnglish = 25,
    Anglish = 26, Shakespearean = 27, Esperanto = 28, ArgentinianSpanish = 29, ChileanSpanish = 30,
    EcuadorianSpanish = 31, EuropeanSpanish = 32, MexicanSpanish = 33, UruguayanSpanish = 34,
    VenezuelanSpanish = 35, Andalusian = 36, Estonian = 37, Basque = 38, Persian = 39, Finnish = 40, Filipino = 41,
    Faroese = 42, CanadianFrench = 43, EuropeanFrench = 44, EastFranconian = 45, Friulian = 46, Frisian = 47,
    Irish = 48, ScottishGaelic = 49, Galician = 50, Hawaiian = 51, Hebrew = 52, Hindi = 53, Croatian = 54,
    Hungarian = 55, Armenian = 56, Indonesian = 57, Igbo = 58, Ido = 59, Icelandic = 60, Interslavic = 61,
    Italian = 62, Japanese = 63, Lojban = 64, Georgian = 65, Kazakh = 66, Kannada = 67, Korean = 68, Kolsch = 69,
    Cornish = 70, Latin = 71, Luxembourgish = 72, Limburgish = 73, Lombard = 74, Lolcat = 75, Lithuanian = 76,
    Latvian = 77, ClassicalChinese = 78, Macedonian = 79, Mongolian = 80, Malay = 81, Maltese = 82, Nahuatl = 83,
    LowGerman = 84, DutchFlemish = 85, Dutch = 86, NorwegianNynorsk = 87, NorwegianBokmal = 88, Occitan = 89,
    Elfdalian = 90, Polish = 91, BrazilianPortuguese = 92, EuropeanPortuguese = 93, Quenya = 94, Romanian = 95,
    RussianPreRevolutionary = 96, Russian = 97, Rusyn = 98, NorthernSami = 99, Slovak = 100, Slovenian = 101,
    Somali = 102, Albanian = 103, Serbian = 104, Swedish = 105, UpperSaxonGerman = 106, Silesian = 107, Tamil = 108,
    Thai = 109, Tagalog = 110, Klingon = 111, TokiPona = 112, Turkish = 113, Tatar = 114, Ukrainian = 115,
    Valencian = 116, Venetian = 117, Vietnamese = 118, Yiddish = 119, Yoruba = 120, ChineseSimplified = 121,
    ChineseTraditionalHongKong = 122, ChineseTraditionalTaiwan = 123, MalayJawi = 124,
};
// clang-format on

/// By the name that JSON and package scripts use: "american_english".
std::optional<Language> parse_language(std::string_view name);

json::Form<Language> describe(json::Tag<Language>);

} // namespace zorv::config
