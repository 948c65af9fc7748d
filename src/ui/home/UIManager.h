#pragma once
// The home scene's tabs: one panel shown at a time, its tab highlighted.
#include <array>

#include "platform/scene/Component.h"
#include "ui/home/HomePanel.h"

namespace platform {
class Image;
class SceneObject;
}  // namespace platform

namespace game {

class UIManager : public platform::Component {
public:
    // Set by the scene, indexed by HomePanel.
    std::array<platform::SceneObject*, kHomePanelCount> Panels{};
    std::array<platform::Image*, kHomePanelCount> BtnBgs{};
    HomePanel nowPanel = HomePanel::Home;
    platform::Vec4 nowPanelBgColor{0.93333334f, 0.6862745f, 0.f, 1.f};
    platform::Vec4 otherPanelBgColor{0.23137255f, 0.24705882f, 0.34117648f, 1.f};

    // The tab buttons, with 0, 1 and 2; the selected tab's own button does nothing.
    void onClickPanelBtn(int panel);

protected:
    void onStart() override;

private:
    void setPanel(HomePanel panel);
};

}  // namespace game
