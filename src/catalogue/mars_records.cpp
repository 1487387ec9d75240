/*
 * Implements landmark construction, equality and hashing. Default-constructed landmarks share one
 * static empty texts object, so texts_ is never null and every accessor can dereference it.
 * Equality checks the id, index and coordinates first. It compares the nine texts only when the
 * two landmarks do not share the same texts object. The hash mixes the same thirteen fields that
 * equality compares, so equal landmarks hash alike.
 */
#include "catalogue/mars_records.h"

namespace {

// A single shared instance means default construction allocates nothing after the first call.
const std::shared_ptr<const MarsLandmarkTexts>& noTexts() {
    static const auto empty = std::make_shared<const MarsLandmarkTexts>();
    return empty;
}

void combine(std::size_t& seed, std::size_t value) {
    // Each value is mixed into the seed together with shifts of the seed itself, so the order in
    // which fields are combined changes the result.
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

std::size_t hashText(const OptionalText& text) {
    // An absent text contributes one fixed value instead of the hash of any string.
    return text ? std::hash<std::string>{}(*text) : 0x51ed270b27e0a2f5ull;
}

std::size_t hashCoordinate(double value) {
    return std::hash<double>{}(value == 0.0 ? 0.0 : value);  // −0 == +0, so they must hash alike
}

}  // namespace

MarsLandmark::MarsLandmark() : texts_(noTexts()) {}

MarsLandmark::MarsLandmark(platform::Uuid id, std::int32_t index, MarsLandmarkTexts texts, double latitude,
                           double longitude)
    : id_(id),
      index_(index),
      texts_(std::make_shared<const MarsLandmarkTexts>(std::move(texts))),
      latitude_(latitude),
      longitude_(longitude) {}

bool operator==(const MarsLandmark& a, const MarsLandmark& b) {
    if (a.id_ != b.id_ || a.index_ != b.index_ || a.latitude_ != b.latitude_ || a.longitude_ != b.longitude_)
        return false;
    // Copies of one landmark share a texts object, so they compare equal here without comparing
    // any strings.
    if (a.texts_ == b.texts_) return true;
    const MarsLandmarkTexts& x = *a.texts_;
    const MarsLandmarkTexts& y = *b.texts_;
    return x.category == y.category && x.location == y.location && x.size == y.size && x.namedFor == y.namedFor &&
           x.type == y.type && x.namedIn == y.namedIn && x.feature == y.feature &&
           x.longDescription == y.longDescription && x.imageName == y.imageName;
}

std::size_t std::hash<MarsLandmark>::operator()(const MarsLandmark& l) const noexcept {
    std::size_t seed = std::hash<platform::Uuid>{}(l.id());
    combine(seed, std::hash<std::int32_t>{}(l._index()));
    for (const OptionalText* t : {&l._category(), &l._location(), &l._size(), &l._namedFor(), &l._type(),
                                  &l._namedIn(), &l._feature(), &l._longDescription(), &l._imageName()})
        combine(seed, hashText(*t));
    combine(seed, hashCoordinate(l._latitude()));
    combine(seed, hashCoordinate(l._longitude()));
    return seed;
}
