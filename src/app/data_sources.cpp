/*
 * Builds the table of data sources on the first call and hands every later call the same table.
 * Each entry gives what the app shows from a source, who made it and where it is published, the
 * reference to cite and the licence.
 */
#include "app/data_sources.h"

namespace ui {

// The table is a function-local static, so C++ builds it exactly once, even if two threads make
// the first call together. It lives until the program exits, so callers may keep the returned
// reference.
const std::vector<DataSource>& dataSources()
{
    // Each braced group is one DataSource, with its fields in declaration order: title, origin,
    // credit, licence. An empty QString() as the credit means the source asks for no reference;
    // the last two entries use it. The entries stay in the order they appear here.
    static const std::vector<DataSource> sources = {
        {QStringLiteral("Place names, positions, sizes and name origins"),
         QStringLiteral("Gazetteer of Planetary Nomenclature, IAU Working Group for Planetary System Nomenclature, "
                        "maintained by the USGS Astrogeology Science Center; descriptor codes of newer names from the "
                        "gazetteer extract distributed with Stellarium"),
         QStringLiteral("IAU WGPSN / USGS Astrogeology Science Center"),
         QStringLiteral("Public domain (US Government work); the extract's facts come from the gazetteer")},
        {QStringLiteral("Elevation and shaded relief maps, the surface normal map and the landmark pictures"),
         QStringLiteral("Mars Global Surveyor, Mars Orbiter Laser Altimeter (MOLA), Mission Experiment Gridded Data "
                        "Record MEGT90N000CB, NASA Planetary Data System"),
         QStringLiteral("Smith, D. E., et al. (2001), Mars Orbiter Laser Altimeter: Experiment summary after the first "
                        "year of global mapping of Mars, J. Geophys. Res., 106(E10), 23689–23722"),
         QStringLiteral("Public domain (NASA)")},
        {QStringLiteral("Free-air and Bouguer gravity maps"),
         QStringLiteral("Goddard Mars Model 3 (GMM-3) from MGS, Mars Odyssey and MRO radio tracking, PDS Geosciences "
                        "Node"),
         QStringLiteral("Genova, A., et al. (2016), Seasonal and static gravity field of Mars from MGS, Mars Odyssey "
                        "and MRO radio science, Icarus 272, 228–245, doi:10.1016/j.icarus.2016.02.050"),
         QStringLiteral("Public domain (NASA)")},
        {QStringLiteral("Crustal magnetic field map"),
         QStringLiteral("Model of Cain, Ferguson and Mozzoni fitted to Mars Global Surveyor magnetometer data; the "
                        "coefficients as distributed with the example data of the SHTOOLS library"),
         QStringLiteral("Cain, J. C., Ferguson, B. B., Mozzoni, D. (2003), An n = 90 internal potential function of "
                        "the Martian crustal magnetic field, J. Geophys. Res., 108(E2), 5008, doi:10.1029/2000JE001487"),
         QStringLiteral("No licence stated in the file; SHTOOLS is BSD-3-Clause; cited as the authors ask")},
        {QStringLiteral("Phobos and Deimos models (1:1000)"),
         QStringLiteral("Made by Areolux as ellipsoids of the moons' published sizes (Phobos 26.8 × 22.4 × 18.4 km, "
                        "Deimos 15.0 × 12.2 × 10.4 km) with procedural craters"),
         QString(), QStringLiteral("Part of Areolux")},
        {QStringLiteral("Dots, place-name bands, legends and the star dust"),
         QStringLiteral("Designed by Areolux; the bands name the gazetteer's regional features"), QString(),
         QStringLiteral("Part of Areolux")},
    };
    // Every call returns this same object, so two references from separate calls compare equal by
    // address and never go stale.
    return sources;
}

}  // namespace ui
