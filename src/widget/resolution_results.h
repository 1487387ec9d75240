/*
 * Typed factories over the generic enum resolution result. Each factory converts a Rover or
 * BackgroundColor to its stored raw integer with rawValue, then wraps the base class's success or
 * confirmation result.
 */
#pragma once
// Resolution results of the configuration intent's two enumeration parameters.

#include "platform/widgetkit/intent.h"
#include "widget/background_color.h"
#include "widget/rover.h"

namespace widget {

class RoverResolutionResult final : public platform::widgetkit::EnumResolutionResult {
public:
    // The raw value, not the enum, is what the base result carries, so the rover's numbering must
    // stay stable.
    static RoverResolutionResult successWithResolvedRover(Rover rover) {
        return RoverResolutionResult(successWithResolvedValue(widget::rawValue(rover)));
    }
    static RoverResolutionResult confirmationRequiredWithRoverToConfirm(Rover rover) {
        return RoverResolutionResult(confirmationRequiredWithValueToConfirm(widget::rawValue(rover)));
    }

private:
    // This constructor is private, so outside code cannot wrap an arbitrary base result in this
    // type.
    explicit RoverResolutionResult(EnumResolutionResult result) : EnumResolutionResult(result) {}
};

class BackgroundColorResolutionResult final : public platform::widgetkit::EnumResolutionResult {
public:
    static BackgroundColorResolutionResult successWithResolvedBackgroundColor(BackgroundColor color) {
        return BackgroundColorResolutionResult(successWithResolvedValue(widget::rawValue(color)));
    }
    static BackgroundColorResolutionResult confirmationRequiredWithBackgroundColorToConfirm(BackgroundColor color) {
        return BackgroundColorResolutionResult(confirmationRequiredWithValueToConfirm(widget::rawValue(color)));
    }

private:
    // The constructor is private here too, for the same reason as in RoverResolutionResult.
    explicit BackgroundColorResolutionResult(EnumResolutionResult result) : EnumResolutionResult(result) {}
};

}  // namespace widget
