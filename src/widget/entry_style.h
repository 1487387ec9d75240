#pragma once
// How an entry's two choices look: the background and text colours of each background
// choice, and each rover's label, image and name.

#include "marstime/sol_label.h"
#include "platform/widgetkit/view.h"
#include "widget/background_color.h"
#include "widget/rover.h"

#include <QColor>

#include <string_view>

namespace widget {

struct EntryColors {
    QColor background;
    QColor text;  // every text, and the medium layout's circle outline
};

EntryColors entryColors(BackgroundColor color, platform::widgetkit::ColorScheme scheme);

struct RoverPresentation {
    std::string_view imageName;  // "opportunity", "curiosity", "perseverance"
    std::string_view nameText;   // "OPPORTUNITY", "CURIOSITY", "PERSEVERANCE"
};

// Unspecified presents as Perseverance.
RoverPresentation roverPresentation(Rover rover);

// The rover's sol and local time at `date` (seconds since the Unix epoch). All three labels
// are computed, Opportunity, Curiosity, Perseverance in that order, and the rover's one is
// returned, as every text showing a sol or time does.
marstime::SolLabel selectLabel(Rover rover, double date);

}  // namespace widget
