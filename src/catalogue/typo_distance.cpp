#include "catalogue/typo_distance.h"

#include <algorithm>
#include <array>

TypoDistance prefixTypoDistance(std::u32string_view typed, std::u32string_view text, int maxEdits) {
    const int over = maxEdits + 1;
    const TypoDistance outOfReach{over, over};
    if (maxEdits < 0 || maxEdits > maxEditsBound || typed.size() > maxTypedLength) return outOfReach;
    const int rows = static_cast<int>(typed.size());
    // Prefixes of text longer than typed + maxEdits are further away than the one that length.
    const int columns = std::min(static_cast<int>(text.size()), rows + maxEdits);

    // Three rows of D[i][j] = distance(typed[0, i), text[0, j)), capped at `over`. Only the band
    // |i − j| <= maxEdits is computed; cells right of a row's band keep `over` from the start
    // because bands only move right, and the one cell left of the band is reset per row.
    constexpr std::size_t width = maxTypedLength + maxEditsBound + 1;
    std::array<std::array<int, width>, 3> buffer;
    for (auto& row : buffer) std::fill_n(row.begin(), columns + 1, over);
    int* before = buffer[0].data();    // row i − 2
    int* previous = buffer[1].data();  // row i − 1
    int* current = buffer[2].data();   // row i
    for (int j = 0; j <= std::min(columns, maxEdits); ++j) previous[j] = j;

    for (int i = 1; i <= rows; ++i) {
        const char32_t typedLetter = typed[static_cast<std::size_t>(i - 1)];
        const int low = std::max(1, i - maxEdits);
        const int high = std::min(columns, i + maxEdits);
        current[0] = std::min(i, over);
        if (low > 1) current[low - 1] = over;
        int rowBest = current[0];
        for (int j = low; j <= high; ++j) {
            const char32_t textLetter = text[static_cast<std::size_t>(j - 1)];
            int d = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (typedLetter != textLetter)});
            if (i > 1 && j > 1 && typedLetter == text[static_cast<std::size_t>(j - 2)] &&
                typed[static_cast<std::size_t>(i - 2)] == textLetter)
                d = std::min(d, before[j - 2] + 1);
            current[j] = std::min(d, over);
            rowBest = std::min(rowBest, current[j]);
        }
        if (rowBest > maxEdits) return outOfReach;
        std::swap(before, previous);
        std::swap(previous, current);  // current now holds row i − 2's buffer, rewritten next
    }
    // `previous` is the last row: column j is the distance to the prefix of length j.
    const auto endsWord = [&](int j) { return j == static_cast<int>(text.size()) || text[static_cast<std::size_t>(j)] == U' '; };
    TypoDistance best{previous[0], endsWord(0) ? previous[0] : over};
    for (int j = std::max(1, rows - maxEdits); j <= std::min(columns, rows + maxEdits); ++j) {
        best.toPrefix = std::min(best.toPrefix, previous[j]);
        if (endsWord(j)) best.toWholeWords = std::min(best.toWholeWords, previous[j]);
    }
    best.toPrefix = std::min(best.toPrefix, over);
    best.toWholeWords = std::min(best.toWholeWords, over);
    return best;
}
