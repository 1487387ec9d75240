#include "app_state/scene_global_model.h"

namespace app {

SceneGlobalModel::SceneGlobalModel(QObject* parent) : QObject(parent) {}

// Every write emits both signals, even when flag already equals the stored value.
void SceneGlobalModel::setRefreshDataFlag(bool flag)
{
    Q_EMIT willChange();
    refreshDataFlag_ = flag;
    Q_EMIT refreshDataFlagChanged(flag);
}

void SceneGlobalModel::toggleRefreshDataFlag() { setRefreshDataFlag(!refreshDataFlag_); }

}  // namespace app
