#pragma once
// The catalogue's records, made from the rows of regions.db.
//
// Coordinates follow the globe convention, in degrees:
//   _latitude  is positive to the south (a north latitude is stored negated);
//   _longitude is east longitude + 90 (a west longitude w is stored as 90 − w).
// Indices are the database's `indx` − 1. Categories and maps are addressed elsewhere by their
// position in the indx-ordered list, landmarks by _index.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/uuid.h"

using OptionalText = std::optional<std::string>;

// The nine texts of a Location row; absent for SQL NULL or a missing column.
struct MarsLandmarkTexts {
    OptionalText category, location, size, namedFor, type, namedIn, feature, longDescription, imageName;
};

// A named surface feature. An immutable value: copies are cheap (the texts are shared, never
// changed) and independent. Equality compares all thirteen fields; list identity is id().
class MarsLandmark {
public:
    MarsLandmark();  // nil id, _index 0, every text absent, coordinates 0
    MarsLandmark(platform::Uuid id, std::int32_t index, MarsLandmarkTexts texts, double latitude, double longitude);

    const platform::Uuid& id() const { return id_; }
    std::int32_t _index() const { return index_; }
    const OptionalText& _category() const { return texts_->category; }
    const OptionalText& _location() const { return texts_->location; }
    const OptionalText& _size() const { return texts_->size; }
    const OptionalText& _namedFor() const { return texts_->namedFor; }
    const OptionalText& _type() const { return texts_->type; }
    const OptionalText& _namedIn() const { return texts_->namedIn; }
    const OptionalText& _feature() const { return texts_->feature; }
    const OptionalText& _longDescription() const { return texts_->longDescription; }
    const OptionalText& _imageName() const { return texts_->imageName; }
    double _latitude() const { return latitude_; }    // degrees, positive south
    double _longitude() const { return longitude_; }  // degrees, east longitude + 90

    friend bool operator==(const MarsLandmark& a, const MarsLandmark& b);

private:
    platform::Uuid id_;
    std::int32_t index_ = 0;
    std::shared_ptr<const MarsLandmarkTexts> texts_;
    double latitude_ = 0;
    double longitude_ = 0;
};

// A landmark category (craters, valles, ...). Identity only: never compared for equality.
struct MarsCategory {
    platform::Uuid id;
    std::int32_t _index = 0;
    OptionalText _type;         // key; equals the _category of its landmarks
    OptionalText _displayType;  // title shown in choosers
};

// A map texture the globe can wear. Identity only: never compared for equality.
struct MarsMap {
    platform::Uuid id;
    std::int32_t _index = 0;
    OptionalText _type;
    OptionalText _displayType;
    OptionalText _fileName;  // name of the texture image resource
};

// Hashes all thirteen fields; +0 and −0 hash alike (they compare equal).
template <>
struct std::hash<MarsLandmark> {
    std::size_t operator()(const MarsLandmark& landmark) const noexcept;
};
