// What the search compares: names and typed text folded alike.
#include "catalogue/search_folding.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::string utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) out += static_cast<char>(c);
        else out += "<U+" + std::to_string(static_cast<unsigned>(c)) + ">";
    }
    return out;
}

TEST(SearchFolding, IgnoresCaseDiacriticsAndPunctuation) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Schiaparelli", "schiaparelli"},
        {"Al-Qahira Vallis", "al qahira vallis"},
        {"  al   qahira ", "al qahira"},
        {"E. Mareotis Tholus", "e mareotis tholus"},
        {"Iapygia (Iapigia)", "iapygia iapigia"},
        {"Airy-0", "airy 0"},
        {"Jörn", "jorn"},
        {"Grjótá Valles", "grjota valles"},
        {"Olympia Rupēs", "olympia rupes"},
        {"Harad\u0326", "harad"},        // a combining comma below, as the gazetteer writes it
        {"Cádiz", "cadiz"},              // precomposed
        {"Ca\u0301diz", "cadiz"},        // decomposed: the same name
        {"Puławy", "pulawy"},            // letters without a decomposition
        {"Ørsted Æsir Þór", "orsted aesir thor"},
        {"Straße", "strasse"},
        {"İzmir", "izmir"},
        {"Ma'adim Vallis", "maadim vallis"},
        {"Ma\u2019adim Vallis", "maadim vallis"},
        {"Hsūanch'eng", "hsuancheng"},
        {"ＧＡＬＥ", "gale"},            // full-width letters, as some input methods type them
        {"Kem'", "kem"},
    };
    for (const auto& [text, folded] : cases) EXPECT_EQ(utf8(foldForSearch(text)), folded) << text;
}

TEST(SearchFolding, TextWithoutLettersOrDigitsFoldsToNothing) {
    for (const char* text : {"", "   ", "-", "...", "'", "\t\n", "()", "\u0301"})
        EXPECT_TRUE(foldForSearch(text).empty()) << '"' << text << '"';
}

TEST(SearchFolding, InvalidUtf8DoesNotStopTheRest) {
    // Each broken byte becomes a replacement character, which is no letter: a word break.
    EXPECT_EQ(utf8(foldForSearch("Ga\xffle")), "ga le");
    EXPECT_EQ(utf8(foldForSearch("\xc3")), "");
}

TEST(SearchFolding, OtherScriptsAreKeptAsLetters) {
    EXPECT_EQ(foldForSearch("Марс"), U"марс");
    EXPECT_EQ(foldForSearch("火星"), U"火星");
}

}  // namespace
