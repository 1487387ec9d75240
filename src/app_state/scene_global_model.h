#pragma once
// The one app-wide model. refreshDataFlag only ever toggles: its value means nothing, its change
// does. Every write, also of an unchanged value, notifies twice: willChange() before the value
// is stored and refreshDataFlagChanged() after, so both kinds of observer see each write.

#include <QObject>

namespace app {

class SceneGlobalModel : public QObject {
    Q_OBJECT
public:
    explicit SceneGlobalModel(QObject* parent = nullptr);

    bool refreshDataFlag() const { return refreshDataFlag_; }
    void setRefreshDataFlag(bool flag);
    // setRefreshDataFlag(!refreshDataFlag()): what a window does after changing what the menu shows.
    void toggleRefreshDataFlag();

Q_SIGNALS:
    void willChange();
    void refreshDataFlagChanged(bool flag);

private:
    bool refreshDataFlag_ = false;
};

}  // namespace app
