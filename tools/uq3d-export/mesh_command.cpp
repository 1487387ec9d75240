/*
 * Turns a primitive's command-line name and string arguments into a built mesh, and lists the
 * accepted primitives for help text. A single static table holds each name, its argument names,
 * the number of values it needs and a builder lambda that reads the values by position and calls
 * the matching geometry class. buildPrimitive scans that table for the name, wraps the values in
 * Arguments, checks the count and then runs the builder. primitiveSignatures reads the same table,
 * so whatever can be built is also what gets listed.
 */
#include "mesh_command.h"

#include <filesystem>
#include <functional>

#include "arguments.h"
#include "geometry/uq3d_arrow.h"
#include "geometry/uq3d_color_dot.h"
#include "geometry/uq3d_cone.h"
#include "geometry/uq3d_cone_segment.h"
#include "geometry/uq3d_cube.h"
#include "geometry/uq3d_cube_sphere.h"
#include "geometry/uq3d_disc.h"
#include "geometry/uq3d_ellipsoid.h"
#include "geometry/uq3d_goursat_surface.h"
#include "geometry/uq3d_ovoid.h"
#include "geometry/uq3d_sphere.h"
#include "geometry/uq3d_terrain_mesh.h"
#include "geometry/uq3d_torus.h"

namespace uq3d_export {

namespace {

using Builder = std::function<std::shared_ptr<UQ3DPrimitive>(const Arguments&)>;

// In every row count equals the number of words in arguments, for example 6 for "HEIGHT TOP BOTTOM
// NS NT OPEN". A builder reads positions 0 to count-1 and relies on that count check having passed
// first.
struct PrimitiveCommand {
    const char* name;
    const char* arguments;
    std::size_t count;
    Builder build;
};

// Cone, disc and conesegment take the same six values in the same order, so they share this
// string. Cylinder and cylindersegment share the next one, which has a single RADIUS in place of
// TOP and BOTTOM.
const char* const coneArguments = "HEIGHT TOP BOTTOM NS NT OPEN";
const char* const cylinderArguments = "HEIGHT RADIUS NS NT OPEN";

// The table is a function-local static, so it is built once on first use, and both dispatch and
// listing read that one copy. Adding a row makes a primitive buildable and also lists it.
const std::vector<PrimitiveCommand>& commands() {
    static const std::vector<PrimitiveCommand> table = {
        {"sphere", "RADIUS LONGS LATS", 3,
         [](const Arguments& a) { return UQ3DSphere::meshWithGeometry(a.floatAt(0), a.intAt(1), a.intAt(2)); }},
        {"cone", coneArguments, 6,
         [](const Arguments& a) {
             // Positions 0 to 2 (HEIGHT, TOP, BOTTOM) are read as floats, NS and NT as ints, and
             // OPEN as a flag. The disc and conesegment rows below read their values the same way.
             return UQ3DCone::meshWithGeometry(a.floatAt(0), a.floatAt(1), a.floatAt(2), a.intAt(3), a.intAt(4),
                                               a.flagAt(5));
         }},
        {"disc", coneArguments, 6,
         [](const Arguments& a) {
             return UQ3DDisc::meshWithGeometry(a.floatAt(0), a.floatAt(1), a.floatAt(2), a.intAt(3), a.intAt(4),
                                               a.flagAt(5));
         }},
        {"conesegment", coneArguments, 6,
         [](const Arguments& a) {
             return UQ3DConeSegment::meshWithGeometry(a.floatAt(0), a.floatAt(1), a.floatAt(2), a.intAt(3),
                                                      a.intAt(4), a.flagAt(5));
         }},
        {"cylinder", cylinderArguments, 5,
         [](const Arguments& a) {
             return UQ3DCylinder::meshWithGeometry(a.floatAt(0), a.floatAt(1), a.intAt(2), a.intAt(3), a.flagAt(4));
         }},
        {"cylindersegment", cylinderArguments, 5,
         [](const Arguments& a) {
             return UQ3DCylinderSegment::meshWithGeometry(a.floatAt(0), a.floatAt(1), a.intAt(2), a.intAt(3),
                                                          a.flagAt(4));
         }},
        {"cube", "WIDTH HEIGHT DEPTH NX NY", 5,
         [](const Arguments& a) {
             return UQ3DCube::meshWithGeometry(a.floatAt(0), a.floatAt(1), a.floatAt(2), a.intAt(3), a.intAt(4));
         }},
        {"torus", "RADIUS TUBE NS NT", 4,
         [](const Arguments& a) {
             return UQ3DTorus::meshWithGeometry(a.floatAt(0), a.floatAt(1), a.intAt(2), a.intAt(3));
         }},
        {"arrow", "HEIGHT RADIUS HEADHEIGHT HEADRADIUS NS NT", 6,
         [](const Arguments& a) {
             return UQ3DArrow::meshWithGeometry(a.floatAt(0), a.floatAt(1), a.floatAt(2), a.floatAt(3), a.intAt(4),
                                                a.intAt(5));
         }},
        {"cubesphere", "RADIUS LONGS LATS", 3,
         [](const Arguments& a) { return UQ3DCubeSphere::meshWithGeometry(a.floatAt(0), a.intAt(1), a.intAt(2)); }},
        {"ellipsoid", "RX RY RZ LONGS LATS", 5,
         [](const Arguments& a) {
             return UQ3DEllipsoid::meshWithGeometry(a.floatAt(0), a.floatAt(1), a.floatAt(2), a.intAt(3), a.intAt(4));
         }},
        {"ovoid", "A B K LONGS LATS", 5,
         [](const Arguments& a) {
             return UQ3DOvoid::meshWithGeometry(a.floatAt(0), a.floatAt(1), a.floatAt(2), a.intAt(3), a.intAt(4));
         }},
        {"goursat", "A B C WIDTH HEIGHT DEPTH LONGS LATS", 8,
         [](const Arguments& a) {
             return UQ3DGoursatSurface::meshWithGeometry(a.floatAt(0), a.floatAt(1), a.floatAt(2), a.floatAt(3),
                                                         a.floatAt(4), a.floatAt(5), a.intAt(6), a.intAt(7));
         }},
        {"colordot", "RADIUS LONGS LATS", 3,
         [](const Arguments& a) { return UQ3DColorDot::meshWithGeometry(a.floatAt(0), a.intAt(1), a.intAt(2)); }},
        {"terrain", "FILE CHANNEL WIDTH DEPTH HEIGHT NX NZ", 7,
         [](const Arguments& a) {
             // A file named on the command line is a path (relative to the working directory),
             // never a resource name.
             const std::string file = std::filesystem::absolute(a.textAt(0)).string();
             // CHANNEL is read as unsigned, and the other five values keep the float-then-int
             // pattern: WIDTH, DEPTH and HEIGHT as floats, NX and NZ as ints.
             return UQ3DTerrainMesh::meshWithTerrainDataFile(file, a.unsignedAt(1), a.floatAt(2), a.floatAt(3),
                                                             a.floatAt(4), a.intAt(5), a.intAt(6));
         }},
    };
    // The reference stays valid for the rest of the program because it refers to the static.
    return table;
}

}  // namespace

// Names are compared exactly, and the first matching row wins.
std::shared_ptr<UQ3DPrimitive> buildPrimitive(const std::string& name, const std::vector<std::string>& values) {
    for (const PrimitiveCommand& command : commands()) {
        if (name != command.name) continue;
        const Arguments arguments(values, name, command.arguments);
        // The count is checked before the builder runs, so the builder's positional reads never go
        // past the values supplied.
        arguments.expectCount(command.count);
        return command.build(arguments);
    }
    // This is reached only when no row matches, which includes an empty name.
    throw UsageError("unknown primitive \"" + name + "\" (try --help)");
}

// Copies each name and argument string, in table order.
std::vector<PrimitiveSignature> primitiveSignatures() {
    std::vector<PrimitiveSignature> signatures;
    for (const PrimitiveCommand& command : commands()) signatures.push_back({command.name, command.arguments});
    return signatures;
}

}  // namespace uq3d_export
