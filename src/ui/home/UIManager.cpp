/*
 * Shows one home panel at a time and highlights its tab. Start-up hides the panels and opens Home;
 * clicks pass a range check first, and both end in the same switch.
 */
#include "ui/home/UIManager.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphics.h"

namespace game {

void UIManager::onStart() {
    for (platform::SceneObject* p : Panels)
        if (p) p->setActive(false);
    setPanel(HomePanel::Home);
}

void UIManager::onClickPanelBtn(int panel) {
    if (panel < 0 || panel >= kHomePanelCount) {
        platform::logError("no home panel {}", panel);
        return;
    }
    if (static_cast<HomePanel>(panel) != nowPanel) setPanel(static_cast<HomePanel>(panel));
}

void UIManager::setPanel(HomePanel panel) {
    const auto old = static_cast<std::size_t>(nowPanel);
    const auto now = static_cast<std::size_t>(panel);
    // Only the tab that loses the selection is recoloured.
    if (Panels[old]) Panels[old]->setActive(false);
    // When old and new are the same, as at start-up, the later lines undo this one.
    if (BtnBgs[old]) BtnBgs[old]->color = otherPanelBgColor;
    if (Panels[now]) Panels[now]->setActive(true);
    if (BtnBgs[now]) BtnBgs[now]->color = nowPanelBgColor;
    nowPanel = panel;
}

}  // namespace game
