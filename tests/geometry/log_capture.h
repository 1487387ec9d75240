/*
 * Installs a sink that appends every logged line and its level to two parallel public vectors, and
 * hands back the sink it displaced on destruction, so captures must end in reverse order of
 * creation. Copying is deleted because the sink holds this.
 */
#pragma once
// Collects the geometry kit's log lines for the lifetime of the object.

#include <string>
#include <vector>

#include "geometry/uq3d_log.h"

class LogCapture {
public:
    LogCapture() {
        previous_ = UQ3DSetLogSink([this](int level, std::string_view line) {
            lines.emplace_back(line);
            levels.push_back(level);
        });
    }
    ~LogCapture() { UQ3DSetLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void clear() {
        lines.clear();
        levels.clear();
    }

    std::vector<std::string> lines;
    std::vector<int> levels;

private:
    UQ3DLogSink previous_;
};
