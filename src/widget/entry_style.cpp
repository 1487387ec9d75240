/*
 * Resolves an entry's colours and its rover presentation from the two configured enumerations.
 * Each switch handles every enumerator and returns. A value outside them reaches invalidEnum,
 * which prints the raw value and aborts. An unspecified choice takes the same branch as its
 * default: the system background, or Perseverance.
 */
#include "widget/entry_style.h"

#include "marstime/rover_labels.h"
#include "platform/widgetkit/system_palette.h"
#include "widget/widget_colors.h"

#include <cstdio>
#include <cstdlib>

namespace widget {

using platform::widgetkit::ColorScheme;
using platform::widgetkit::SemanticColor;
using platform::widgetkit::StandardColor;
using platform::widgetkit::semanticColor;
using platform::widgetkit::standardColor;

namespace {

// Because this never returns, each switching function may end without a return statement.
[[noreturn]] void invalidEnum(const char* what, int raw) {
    // Values are decoded with range checks, so this is a programming error.
    std::fprintf(stderr, "widget: %s raw value %d cannot occur\n", what, raw);
    std::abort();
}

}  // namespace

EntryColors entryColors(BackgroundColor color, ColorScheme scheme) {
    const auto& named = WidgetColors::shared();
    const QColor white = Qt::white;
    switch (color) {
    case BackgroundColor::red: return {standardColor(StandardColor::red, scheme), white};
    case BackgroundColor::blue: return {standardColor(StandardColor::blue, scheme), white};
    case BackgroundColor::green: return {standardColor(StandardColor::green, scheme), white};
    case BackgroundColor::orange: return {standardColor(StandardColor::orange, scheme), white};
    // White is the only background with dark text: the named dark grey, resolved for the scheme.
    case BackgroundColor::white: return {white, named.darkGray.resolved(scheme)};
    case BackgroundColor::darkGray: return {named.darkGray.resolved(scheme), white};
    case BackgroundColor::unspecified:
    case BackgroundColor::background:
        // Both values mean the system background, with the scheme's label colour for the text.
        return {named.background.resolved(scheme), semanticColor(SemanticColor::label, scheme)};
    }
    invalidEnum("BackgroundColor", rawValue(color));
}

RoverPresentation roverPresentation(Rover rover) {
    switch (rover) {
    case Rover::opportunity: return {"opportunity", "OPPORTUNITY"};
    case Rover::curiosity: return {"curiosity", "CURIOSITY"};
    case Rover::unspecified:
    case Rover::perseverance: return {"perseverance", "PERSEVERANCE"};
    }
    invalidEnum("Rover", rawValue(rover));
}

marstime::SolLabel selectLabel(Rover rover, double date) {
    // All three labels are computed before the switch, whichever rover is chosen.
    marstime::SolLabel labels[] = {marstime::opportunityLabel(date), marstime::curiosityLabel(date),
                                   marstime::perseveranceLabel(date)};
    switch (rover) {
    // Moving out of the local array avoids copying the chosen label.
    case Rover::opportunity: return std::move(labels[0]);
    case Rover::curiosity: return std::move(labels[1]);
    case Rover::unspecified:
    case Rover::perseverance: return std::move(labels[2]);
    }
    invalidEnum("Rover", rawValue(rover));
}

}  // namespace widget
