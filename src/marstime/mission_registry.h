#pragma once

#include "marstime/mission.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace marstime {

// The process-wide missions by name: "Opportunity", "Spirit", "Curiosity", "Perseverance".
// Built once on first use (safe when several threads ask first) and read-only afterwards.
class MissionRegistry {
public:
    static const MissionRegistry& shared();

    // The mission named exactly `name` (case-sensitive), or null.
    std::shared_ptr<const Mission> mission(std::string_view name) const;

    const std::map<std::string, std::shared_ptr<const Mission>, std::less<>>& missions() const {
        return missions_;
    }

private:
    MissionRegistry();

    std::map<std::string, std::shared_ptr<const Mission>, std::less<>> missions_;
};

}  // namespace marstime
