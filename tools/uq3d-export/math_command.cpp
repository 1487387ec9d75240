/*
 * Evaluates one scene-math function chosen by a selector. find maps the typed selector to an entry
 * of the table built by commands(). evaluateMath wraps the raw strings in Arguments, checks their
 * count, and runs the entry's lambda. Each lambda reads typed values by position, calls the
 * function, and turns the result into one line of JSON through the value() overloads. Float
 * results go through FloatJson and double or integer results through DoubleJson, so each prints at
 * its own precision. mathUsage lists the same table for --help.
 */
#include "math_command.h"

#include <functional>

#include "arguments.h"
#include "geometry/uq3d_angle_conversion.h"
#include "geometry/uq3d_cube_sphere.h"
#include "geometry/uq3d_glu.h"
#include "geometry/uq3d_scene_util.h"
#include "geometry/uq_math.h"
#include "json_values.h"

namespace uq3d_export {

namespace {

using scene::Matrix4;
using scene::Point;
using scene::Vector3;
using scene::Vector4;

// Vectors [x, y, z], four-vectors [x, y, z, w], matrices their 16 floats; points [x, y] and
// scalars as the type they are.
FloatJson value(Vector3 v) { return {v.x, v.y, v.z}; }
FloatJson value(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
FloatJson value(float v) { return v; }
DoubleJson value(double v) { return v; }
// The integer is held as a JSON integer, so it prints without a decimal point or exponent.
DoubleJson value(std::int32_t v) { return v; }
DoubleJson value(Point p) { return {p.x, p.y}; }
// The 16 floats are written in the matrix's own index order, m[0] to m[15]. matrixAt reads them in
// the same order, so a printed matrix can be passed back as arguments.
FloatJson value(const Matrix4& m) {
    FloatJson out = FloatJson::array();
    for (int i = 0; i < 16; ++i) out.push_back(m[i]);
    return out;
}

// The value() overload is chosen by the result's type, so the JSON number type follows what the
// function returns. A result type without an overload does not compile.
template <typename T>
std::string json(const T& result) {
    return jsonText(value(result));
}

// Arguments read from position `first` on.
Vector3 vector3At(const Arguments& a, std::size_t first) {
    // A braced list evaluates its elements left to right, so the components are read, and a bad
    // one is reported, in order.
    return {a.floatAt(first), a.floatAt(first + 1), a.floatAt(first + 2)};
}
Vector4 vector4At(const Arguments& a, std::size_t first) {
    return {a.floatAt(first), a.floatAt(first + 1), a.floatAt(first + 2), a.floatAt(first + 3)};
}
// Point coordinates are read as doubles, unlike the float components of vectors.
Point pointAt(const Arguments& a, std::size_t first) { return {a.doubleAt(first), a.doubleAt(first + 1)}; }
Matrix4 matrixAt(const Arguments& a, std::size_t first) {
    Matrix4 m;
    for (int i = 0; i < 16; ++i) m[i] = a.floatAt(first + static_cast<std::size_t>(i));
    return m;
}

// selector is the full name an entry is matched by. arguments is the names shown in usage and
// error messages. count is checked by expectCount before evaluate runs, so each lambda can read
// positions 0 to count-1.
struct MathCommand {
    const char* selector;
    const char* arguments;
    std::size_t count;
    std::function<std::string(const Arguments&)> evaluate;
};

// The table is built on first use and shared by find and mathUsage, so the usage text always lists
// exactly what find accepts.
const std::vector<MathCommand>& commands() {
    static const std::vector<MathCommand> table = {
        {"vectorFromTheta:phi:orbit:", "THETA PHI ORBIT", 3,
         [](const Arguments& a) { return json(UQ3DSceneUtil::vectorFromTheta(a.doubleAt(0), a.doubleAt(1), a.doubleAt(2))); }},
        {"vectorFromPhi:radius:", "PHI RADIUS", 2,
         [](const Arguments& a) { return json(UQ3DSceneUtil::vectorFromPhi(a.doubleAt(0), a.doubleAt(1))); }},
        {"angleFromPoint:", "X Y", 2, [](const Arguments& a) { return json(UQ3DSceneUtil::angleFromPoint(pointAt(a, 0))); }},
        {"shortestAngleBetween:and:", "A B", 2,
         [](const Arguments& a) { return json(UQ3DSceneUtil::shortestAngleBetween(a.doubleAt(0), a.doubleAt(1))); }},
        {"modAngle:", "X", 1, [](const Arguments& a) { return json(UQ3DSceneUtil::modAngle(a.doubleAt(0))); }},
        {"angleBetweenVectorA:vectorB:", "AX AY AZ BX BY BZ", 6,
         [](const Arguments& a) { return json(UQ3DSceneUtil::angleBetweenVectorA(vector3At(a, 0), vector3At(a, 3))); }},
        {"vectorRotatedY:angleRad:", "X Y Z ANGLE", 4,
         [](const Arguments& a) { return json(UQ3DSceneUtil::vectorRotatedY(vector3At(a, 0), a.floatAt(3))); }},
        {"pointInFrontOfPoint:direction:distance:", "PX PY PZ DX DY DZ DISTANCE", 7,
         [](const Arguments& a) {
             // The distance is read as a double, while the point and the direction are float
             // vectors.
             return json(UQ3DSceneUtil::pointInFrontOfPoint(vector3At(a, 0), vector3At(a, 3), a.doubleAt(6)));
         }},
        {"calculateCameraDirection:", "AXISX AXISY AXISZ ANGLE", 4,
         [](const Arguments& a) { return json(UQ3DSceneUtil::calculateCameraDirection(vector4At(a, 0))); }},
        {"sphereLineIntersectionLineFrom:lineTo:sphereCenter:radius:intersection1:intersection2:",
         "FX FY FZ TX TY TZ CX CY CZ RADIUS", 10,
         [](const Arguments& a) {
             Vector3 first, second;
             // The returned count leads the output array and stays a JSON integer inside
             // FloatJson. The two intersection points follow it.
             const std::uint64_t count = UQ3DSceneUtil::sphereLineIntersectionLineFrom(
                 vector3At(a, 0), vector3At(a, 3), vector3At(a, 6), a.floatAt(9), first, second);
             // [count, first x, y, z, second x, y, z]
             return jsonText(FloatJson{count, first.x, first.y, first.z, second.x, second.y, second.z});
         }},
        {"gluUnProject:winy:winz:modelMatrix:projMatrix:viewport:objx:objy:objz:",
         "WINX WINY WINZ MODEL(16) PROJECTION(16) VX VY VW VH", 39,
         [](const Arguments& a) {
             // Starting at zero, x, y and z still print as defined numbers if the call reports
             // failure without writing them.
             float x = 0, y = 0, z = 0;
             // Positions 0 to 2 are the window coordinates, 3 to 18 the model matrix, 19 to 34 the
             // projection and 35 to 38 the viewport: 3 + 16 + 16 + 4 = 39, the entry's count.
             const bool ok = UQ3DSceneUtil::gluUnProject(a.floatAt(0), a.floatAt(1), a.floatAt(2), matrixAt(a, 3),
                                                         matrixAt(a, 19), vector4At(a, 35), x, y, z);
             // Success prints as the integer 1 or 0, not as a boolean.
             return jsonText(FloatJson{ok ? 1 : 0, x, y, z});  // [success, x, y, z]
         }},
        {"SCNMatrix4MultMatrix:vector:", "M(16) X Y Z W", 20,
         [](const Arguments& a) { return json(UQ3DSceneUtil::SCNMatrix4MultMatrix(matrixAt(a, 0), vector4At(a, 16))); }},
        {"intersectionOfVector:withPlane:", "X Y Z NX NY NZ W", 7,
         [](const Arguments& a) { return json(UQ3DCubeSphere::intersectionOfVector(vector3At(a, 0), vector4At(a, 3))); }},

        {"UQMath.rotateVectorWithRadius:angle:", "RADIUS ANGLE", 2,
         [](const Arguments& a) { return json(UQMath::rotateVectorWithRadius(a.doubleAt(0), a.doubleAt(1))); }},
        {"UQMath.rotationAngleRadFromPoint:", "X Y", 2,
         [](const Arguments& a) { return json(UQMath::rotationAngleRadFromPoint(pointAt(a, 0))); }},
        {"UQMath.modAngle:", "X", 1, [](const Arguments& a) { return json(UQMath::modAngle(a.floatAt(0))); }},
        {"UQMath.distanceBetween:and:", "AX AY BX BY", 4,
         [](const Arguments& a) { return json(UQMath::distanceBetween(pointAt(a, 0), pointAt(a, 2))); }},
        {"UQMath.rotatePoint:aroundCenterPoint:angleDeg:", "X Y CX CY DEGREES", 5,
         [](const Arguments& a) { return json(UQMath::rotatePoint(pointAt(a, 0), pointAt(a, 2), a.doubleAt(4))); }},
        {"UQMath.intersectLinesPointA:pointB:pointC:pointD:", "AX AY BX BY CX CY DX DY", 8,
         [](const Arguments& a) {
             // The four points start at positions 0, 2, 4 and 6, two doubles each, eight arguments
             // in all.
             return json(UQMath::intersectLinesPointA(pointAt(a, 0), pointAt(a, 2), pointAt(a, 4), pointAt(a, 6)));
         }},

        {"lookAt:eyey:eyez:centerx:centery:centerz:upx:upy:upz:", "EX EY EZ CX CY CZ UX UY UZ", 9,
         [](const Arguments& a) {
             return json(UQ3DGLU::lookAt(a.floatAt(0), a.floatAt(1), a.floatAt(2), a.floatAt(3), a.floatAt(4),
                                         a.floatAt(5), a.floatAt(6), a.floatAt(7), a.floatAt(8)));
         }},
        {"perspective:aspect:near:far:zoom:landscape:", "FOVY ASPECT NEAR FAR ZOOM LANDSCAPE(0|1)", 6,
         [](const Arguments& a) {
             // This entry and the next differ only in the last argument: a 0 or 1 flag here, an
             // unsigned orientation there. The selector typed decides which overload runs.
             return json(UQ3DGLU::perspective(a.floatAt(0), a.floatAt(1), a.floatAt(2), a.floatAt(3), a.floatAt(4),
                                              a.flagAt(5)));
         }},
        {"perspective:aspect:near:far:zoom:orientation:", "FOVY ASPECT NEAR FAR ZOOM ORIENTATION", 6,
         [](const Arguments& a) {
             return json(UQ3DGLU::perspective(a.floatAt(0), a.floatAt(1), a.floatAt(2), a.floatAt(3), a.floatAt(4),
                                              static_cast<unsigned>(a.unsignedAt(5))));
         }},
        {"ortho:right:bottom:top:near:far:zoom:landscape:", "LEFT RIGHT BOTTOM TOP NEAR FAR ZOOM LANDSCAPE(0|1)",
         8,
         [](const Arguments& a) {
             // As with perspective, the landscape flag and the orientation form below are separate
             // entries for the two overloads.
             return json(UQ3DGLU::ortho(a.floatAt(0), a.floatAt(1), a.floatAt(2), a.floatAt(3), a.floatAt(4),
                                        a.floatAt(5), a.floatAt(6), a.flagAt(7)));
         }},
        {"ortho:right:bottom:top:near:far:zoom:orientation:", "LEFT RIGHT BOTTOM TOP NEAR FAR ZOOM ORIENTATION",
         8,
         [](const Arguments& a) {
             return json(UQ3DGLU::ortho(a.floatAt(0), a.floatAt(1), a.floatAt(2), a.floatAt(3), a.floatAt(4),
                                        a.floatAt(5), a.floatAt(6), static_cast<unsigned>(a.unsignedAt(7))));
         }},

        {"UQ3DDegreesToRadians", "DEGREES", 1, [](const Arguments& a) { return json(UQ3DDegreesToRadians(a.floatAt(0))); }},
        {"UQ3DRadiansToDegrees", "RADIANS", 1, [](const Arguments& a) { return json(UQ3DRadiansToDegrees(a.floatAt(0))); }},
    };
    return table;
}

// The table's entry for what was typed. A class prefix is optional, except that the plane
// helpers' modAngle: must be named UQMath.modAngle: (the plain name is the scene utility's).
const MathCommand* find(std::string selector) {
    // Each known class prefix is removed if the selector starts with it, so "UQ3DGLU.lookAt:…"
    // matches the table's "lookAt:…".
    for (const std::string prefix : {"UQ3DSceneUtil.", "UQ3DGLU.", "UQ3DCubeSphere."}) {
        if (selector.rfind(prefix, 0) == 0) selector.erase(0, prefix.size());
    }
    // Example: in "UQ3DDegreesToRadians:" the only ':' is the last character, so it is dropped to
    // match the entry "UQ3DDegreesToRadians". A selector without ':' is not touched.
    if (selector.rfind("UQ3D", 0) == 0 && selector.find(':') == selector.size() - 1)
        selector.pop_back();  // "UQ3DDegreesToRadians:" names the function too
    // An exact match wins first, so a plain "modAngle:" finds the scene utility's entry before the
    // UQMath fallback below is tried.
    for (const MathCommand& command : commands()) {
        if (selector == command.selector) return &command;
    }
    // A selector already starting with "UQMath." that missed the exact match has no entry, and
    // prefixing it again cannot help.
    if (selector == "modAngle:" || selector.rfind("UQMath.", 0) == 0) return nullptr;
    for (const MathCommand& command : commands()) {
        // Example: "distanceBetween:and:" is retried as "UQMath.distanceBetween:and:".
        if ("UQMath." + selector == command.selector) return &command;
    }
    return nullptr;
}

}  // namespace

std::string evaluateMath(const std::string& selector, const std::vector<std::string>& values) {
    const MathCommand* command = find(selector);
    // The message quotes the selector as typed, before any prefix was stripped.
    if (!command) throw UsageError("unknown math selector \"" + selector + "\" (try --help)");
    // Arguments gets the table's full selector as the command's name, so messages name, for
    // example, "UQMath.distanceBetween:and:" even when the prefix was left off.
    const Arguments arguments(values, command->selector, command->arguments);
    // Both too few and too many arguments are refused here, before the lambda reads any position.
    arguments.expectCount(command->count);
    // The newline ends the single JSON line the caller writes to standard output.
    return command->evaluate(arguments) + "\n";
}

std::string mathUsage() {
    std::string usage;
    for (const MathCommand& command : commands()) {
        // One line per entry in table order, for example "  uq3d-export math modAngle: X".
        usage += "  uq3d-export math ";
        usage += command.selector;
        usage += " ";
        usage += command.arguments;
        usage += "\n";
    }
    return usage;
}

}  // namespace uq3d_export
