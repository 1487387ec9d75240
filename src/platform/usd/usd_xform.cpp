/*
 * Builds a prim's local matrix from the operations named in xformOpOrder. Each entry is looked up
 * as an attribute and turned into a matrix by operationMatrix, inverted for an "!invert!" entry.
 * The matrices are then multiplied so the last one listed applies first to row vectors. A leading
 * "!resetXformStack!" sets resetsParent. Any malformed entry throws a ReadError naming the prim's
 * path.
 */
#include "platform/usd/usd_xform.h"

#include <cmath>
#include <string>

#include "platform/usd/read_error.h"
#include "platform/scene/vector_math.h"

namespace usd {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
// Each listed operation is looked up among the prim's attributes: a bound keeps that linear.
constexpr std::size_t kMaxOperations = 64;

scene::Vector3 axis(char name) {
    return name == 'X' ? scene::Vector3{1, 0, 0} : name == 'Y' ? scene::Vector3{0, 1, 0} : scene::Vector3{0, 0, 1};
}

scene::Matrix4 rotation(char axisName, double degrees) {
    return scene::rotationMatrix(axis(axisName), static_cast<float>(degrees * kRadiansPerDegree));
}

[[noreturn]] void malformed(const Prim& prim, const std::string& op, const std::string& why) {
    throw ReadError("the transform of " + prim.path.text() + " is malformed: " + op + " " + why);
}

// One operation's matrix. `op` is the attribute name, e.g. "xformOp:rotateXYZ:pivot".
scene::Matrix4 operationMatrix(const Prim& prim, const std::string& op) {
    // attribute() returns only attributes carrying a value, so one that is declared but blocked
    // counts as missing.
    const Attribute* a = prim.attribute(op);
    if (!a) malformed(prim, op, "is listed in xformOpOrder but has no value");
    if (a->isArray) malformed(prim, op, "is an array");
    const std::vector<double>& v = a->numbers;
    for (double x : v)
        if (!std::isfinite(x)) malformed(prim, op, "holds a number that is not finite");
    // The kind drops "xformOp:" and any suffix: "xformOp:rotateXYZ:pivot" gives "rotateXYZ".
    std::string kind = op.substr(8);  // after "xformOp:"
    if (const auto colon = kind.find(':'); colon != std::string::npos) kind.resize(colon);
    auto need = [&](std::size_t n) {
        if (v.size() != n) malformed(prim, op, "needs " + std::to_string(n) + " numbers");
    };
    auto f = [&](std::size_t i) { return static_cast<float>(v[i]); };
    if (kind == "translate") {
        need(3);
        return scene::translationMatrix({f(0), f(1), f(2)});
    }
    if (kind == "scale") {
        need(3);
        return scene::scaleMatrix({f(0), f(1), f(2)});
    }
    if (kind == "rotateX" || kind == "rotateY" || kind == "rotateZ") {
        need(1);
        return rotation(kind.back(), v[0]);
    }
    // Nine characters are "rotate" plus three axes, which must be a permutation of X, Y and Z.
    if (kind.size() == 9 && kind.starts_with("rotate")) {
        // rotateXYZ turns about X first, then Y, then Z: Rx · Ry · Rz for row vectors.
        const std::string order = kind.substr(6);
        if (order.find_first_not_of("XYZ") != std::string::npos || order[0] == order[1] || order[1] == order[2] ||
            order[0] == order[2])
            malformed(prim, op, "is not a rotation order");
        need(3);
        const char* axes = "XYZ";
        scene::Matrix4 m;
        // Angles are taken by axis, not by position: rotateZYX with (10, 20, 30) gives Rz(30) ·
        // Ry(20) · Rx(10).
        for (char a2 : order) m = m * rotation(a2, v[std::string(axes).find(a2)]);
        return m;
    }
    if (kind == "orient") {
        need(4);  // written real part first: (w, x, y, z)
        // The numbers are reordered to (x, y, z, w) for the scene's quaternion.
        const scene::Vector4 q = scene::quaternionNormalize({f(1), f(2), f(3), f(0)});
        // A zero quaternion normalises to a non-finite or zero result and is refused.
        if (!(std::isfinite(q.w) && (q.x != 0 || q.y != 0 || q.z != 0 || q.w != 0))) malformed(prim, op, "is not a rotation");
        return scene::rotationMatrix(q);
    }
    if (kind == "transform") {
        need(16);
        scene::Matrix4 m;
        // The sixteen numbers fill the matrix in the order they were written, row by row.
        for (int i = 0; i < 16; ++i) m[i] = f(static_cast<std::size_t>(i));
        return m;
    }
    malformed(prim, op, "is not an operation this preview knows");
}

}  // namespace

LocalTransform localTransform(const Prim& prim) {
    LocalTransform result;
    const Attribute* order = prim.attribute("xformOpOrder");
    // Without xformOpOrder the prim keeps the default LocalTransform.
    if (!order) return result;
    if (order->texts.size() > kMaxOperations)
        throw ReadError("the transform of " + prim.path.text() + " lists more than " + std::to_string(kMaxOperations) + " operations");
    // p' = p · op[n-1] · … · op[0]: the last operation listed applies first.
    for (auto it = order->texts.rbegin(); it != order->texts.rend(); ++it) {
        const std::string& entry = *it;
        if (entry == "!resetXformStack!") {
            // The loop runs in reverse, so the entry listed first is the last one visited.
            if (it + 1 != order->texts.rend()) malformed(prim, entry, "must come first in xformOpOrder");
            result.resetsParent = true;
            continue;
        }
        const bool invert = entry.starts_with("!invert!");
        const std::string op = invert ? entry.substr(8) : entry;
        if (!op.starts_with("xformOp:")) malformed(prim, entry, "is not a transform operation");
        scene::Matrix4 m = operationMatrix(prim, op);
        if (invert) m = scene::inverse(m);
        // Multiplying on the right in reverse order builds op[n-1] · … · op[0]: for [translate,
        // rotateX] the result is R · T, which rotates and then translates.
        result.matrix = result.matrix * m;
    }
    return result;
}

}  // namespace usd
