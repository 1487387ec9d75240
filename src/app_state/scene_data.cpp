/*
 * Builds SceneData's hash by folding id, name, feature and colour into one seed, in that order.
 */
#include "app_state/scene_data.h"

#include <functional>
#include <utility>

namespace app {
namespace {

void combine(std::size_t& seed, std::size_t value)
{
    // The seed's own shifted bits enter each mix, so swapping two calls changes the result.
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

SceneData::SceneData(std::string name, std::string feature) : name_(std::move(name)), feature_(std::move(feature)) {}

std::size_t SceneData::hashValue() const
{
    std::size_t seed = 0;
    combine(seed, std::hash<platform::Uuid>()(id_));
    combine(seed, std::hash<std::string>()(name_));
    combine(seed, std::hash<std::string>()(feature_));
    combine(seed, std::hash<QRgb>()(color_.rgba()));
    return seed;
}

}  // namespace app
