#pragma once
// The eight command events of one window. The menu commands (and the window's own sidebar menu
// for the two moons) publish; the window's main view is the only subscriber and carries them out.
// Positions are 0-based places in the indx-ordered map or category list; the receiver does not
// check them.

#include "app_state/event_subject.h"

namespace app {

class SceneEventDispatcher {
public:
    EventSubject<> zoomInCommandEvent;
    EventSubject<> zoomOutCommandEvent;
    EventSubject<> defaultDistanceCommandEvent;
    EventSubject<> toggleInspectorCommandEvent;
    EventSubject<> toggleShowLabelsCommandEvent;
    EventSubject<int> selectedMapEvent;       // map position
    EventSubject<int> selectedCategoryEvent;  // category position
    EventSubject<> openPhobosCommandEvent;
    EventSubject<> openDeimosCommandEvent;
    EventSubject<> toggleRoverSitesCommandEvent;
    EventSubject<> toggleDaylightCommandEvent;
    EventSubject<> toggleMeasureCommandEvent;
    EventSubject<> exportProfileCommandEvent;
    EventSubject<> exportPathCommandEvent;
};

}  // namespace app
