#pragma once
// One window's state as the menu commands see it, and the window's command events.
//
// A reference object: one per window, shared by the window and (through the focused-value
// channel) the menu. Writing a field notifies nobody; after changing one from its own controls
// the window toggles SceneGlobalModel::refreshDataFlag, which makes the menu read them again.
//
// Identity is id(). The hash combines id, name, feature and colour, in that order; two objects
// are equal exactly when their hashes are.

#include <cstddef>
#include <string>

#include <QColor>

#include "app_state/scene_event_dispatcher.h"
#include "platform/foundation/uuid.h"

namespace app {

class SceneData {
public:
    SceneData(std::string name, std::string feature);
    SceneData(const SceneData&) = delete;
    SceneData& operator=(const SceneData&) = delete;

    const platform::Uuid& id() const { return id_; }
    const std::string& name() const { return name_; }        // used in hashing only
    const std::string& feature() const { return feature_; }  // used in hashing only
    const QColor& color() const { return color_; }          // red; used in hashing only

    bool inspectorOpened = false;       // written by the window; titles the info item
    bool inspectorSheetOpened = false;  // written by the window; disables three items
    bool sceneSelectedTag = false;      // written by the window; titles the labels item
    bool daylightShown = false;         // written by the window; checks the daylight item
    int selectedMap = 0;                // map position
    int selectedCategory = 0;           // category position
    bool showsRoverSites = false;       // written by the window; checks the rover sites item
    bool measuring = false;             // written by the window; checks the measure item
    bool canExportProfile = false;      // written by the window; enables the profile export
    bool canExportPath = false;         // written by the window; enables the path export

    SceneEventDispatcher& sceneEventDispatcher() { return dispatcher_; }

    std::size_t hashValue() const;
    friend bool operator==(const SceneData& a, const SceneData& b) { return a.hashValue() == b.hashValue(); }

private:
    const platform::Uuid id_ = platform::Uuid::random();
    const std::string name_;
    const std::string feature_;
    const QColor color_ = QColor(Qt::red);
    SceneEventDispatcher dispatcher_;
};

}  // namespace app

template <>
struct std::hash<app::SceneData> {
    std::size_t operator()(const app::SceneData& data) const noexcept { return data.hashValue(); }
};
