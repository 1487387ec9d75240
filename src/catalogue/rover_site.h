#pragma once
// A rover's landing site, as the catalogue's RoverSite table gives it (beside the landmarks,
// which it does not touch).

#include <optional>
#include <string>
#include <string_view>

struct RoverSite {
    std::string rover;           // the Mars time mission's name: "Curiosity"
    std::string siteName;        // "Bradbury Landing"
    double latitudeDeg = 0;      // planetocentric, + north
    double eastLongitudeDeg = 0; // 0 … 360
    std::string landingUtc;      // ISO 8601 as stored: "2012-08-06T05:17:57Z"
    double landingInstant = 0;   // the same, seconds since 1970-01-01T00:00:00Z
    std::string source;

    friend bool operator==(const RoverSite&, const RoverSite&) = default;
};

// Seconds since 1970 of "YYYY-MM-DDThh:mm[:ss]Z" (a real calendar date and time of day); none
// for any other text.
std::optional<double> roverLandingInstant(std::string_view isoUtc);

// A site from a table row's texts, checked: a rover name, a site name, a finite latitude within
// ±90, a longitude within 0 … 360 and a landing time roverLandingInstant reads. None otherwise.
std::optional<RoverSite> roverSiteFromRow(const std::optional<std::string>& rover,
                                          const std::optional<std::string>& siteName,
                                          const std::optional<std::string>& latitude,
                                          const std::optional<std::string>& eastLongitude,
                                          const std::optional<std::string>& landingUtc,
                                          const std::optional<std::string>& source);
