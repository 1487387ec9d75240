#pragma once
// One timeline entry: when it becomes current, and the instance's two choices.

#include "widget/background_color.h"
#include "widget/rover.h"

namespace widget {

struct SimpleEntry {
    double date = 0;  // seconds since 1970-01-01T00:00:00Z; also the instant the labels show
    BackgroundColor bgColor = BackgroundColor::unspecified;
    Rover rover = Rover::unspecified;

    friend bool operator==(const SimpleEntry&, const SimpleEntry&) = default;
};

}  // namespace widget
