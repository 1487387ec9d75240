#pragma once
// Names and typed queries brought to one comparable form, so that "al qahira" meets
// "Al-Qahira Vallis" and "jorn" meets "Jörn".

#include <string>
#include <string_view>

// The folded form of a text, in Unicode code points:
// - compatibility-decomposed, case-folded (full folding: "ß" becomes "ss"), combining marks
//   removed ("Grjótá" → "grjota", "Harad̦" → "harad");
// - Latin letters that have no decomposition written as their plain letters ("ł" → "l",
//   "ø" → "o", "æ" → "ae", "þ" → "th");
// - apostrophes dropped inside words ("Ma'adim" → "maadim"), every other character that is not a
//   letter or digit a word break ("Al-Qahira" → "al qahira", "E. Mareotis" → "e mareotis");
// - words joined by single spaces, no space at either end. An empty result means the text has
//   nothing to search for.
std::u32string foldForSearch(std::string_view utf8);
