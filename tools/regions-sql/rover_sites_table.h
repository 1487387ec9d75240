#pragma once
// The rover landing sites (missions/rover-sites.csv) and their table in the catalogue, RoverSite,
// beside Category, Map and Location (which it leaves alone).

#include <string>
#include <vector>

struct RoverSiteRow {
    std::string rover;       // "Spirit", "Opportunity", "Curiosity", "Perseverance"
    std::string siteName;    // "Bradbury Landing"
    double latitude = 0;     // degrees, planetocentric, positive north
    double longitudeEast = 0;  // degrees east, [0, 360)
    std::string landingUtc;  // ISO 8601 UTC as published: "2012-08-06T05:17:57Z" or to the minute
    std::string source;
};

struct RoverSitesReadResult {
    std::vector<RoverSiteRow> sites;
    std::string error;  // empty on success; otherwise "line N: what is wrong"
};

// Parses the CSV text with the header rover,site_name,latitude,longitude_east,landing_utc,source:
// unquoted fields, a known rover at most once, positions in range, a well-formed landing time.
RoverSitesReadResult parseRoverSites(const std::string& csvText);

// The table as SQL text, to run on the catalogue after regions.sql.
std::string roverSitesSql(const std::vector<RoverSiteRow>& sites);
