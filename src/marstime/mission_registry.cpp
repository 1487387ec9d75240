#include "marstime/mission_registry.h"

namespace marstime {

MissionRegistry::MissionRegistry()
    : missions_{{"Opportunity", std::make_shared<const Opportunity>()},
                {"Spirit", std::make_shared<const Spirit>()},
                {"Curiosity", std::make_shared<const Curiosity>()},
                {"Perseverance", std::make_shared<const Perseverance>()}} {}

const MissionRegistry& MissionRegistry::shared() {
    // A function-local static is initialised exactly once, even when threads race to it.
    static const MissionRegistry registry;
    return registry;
}

std::shared_ptr<const Mission> MissionRegistry::mission(std::string_view name) const {
    const auto found = missions_.find(name);
    return found == missions_.end() ? nullptr : found->second;
}

}  // namespace marstime
