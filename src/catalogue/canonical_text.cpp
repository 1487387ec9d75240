/*
 * Compares UTF-8 strings under ICU canonical decomposition, after two cheap shortcuts.
 */
#include "catalogue/canonical_text.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace {

bool isAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

bool canonicallyEqual(const std::string& a, const std::string& b) {
    if (a == b) return true;
    // NFD leaves ASCII unchanged, so two different ASCII strings can never become equal.
    if (isAscii(a) && isAscii(b)) return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return false;
    icu::UnicodeString x = nfd->normalize(icu::UnicodeString::fromUTF8(a), status);
    icu::UnicodeString y = nfd->normalize(icu::UnicodeString::fromUTF8(b), status);
    // A failure in either normalisation also gives "not equal".
    return U_SUCCESS(status) && x == y;
}
