#pragma once
// Checks that every shown label of a canvas keeps its text inside its own rectangle and its
// rectangle inside the panel it sits on (the nearest enclosing image), after a layout pass.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Ui.h"

// A screen a text-size test looks at: its name for the failure lines, and what opens it.
struct ScreenStep {
    std::string name;
    std::function<void()> open;
};

// One line per label that leaves its place, empty when all fit.
inline std::vector<std::string> labelsOutOfPlace(platform::SceneObject& canvas) {
    using namespace platform;
    UiSystem::layoutNow();
    std::vector<Label*> labels;
    canvas.getComponentsInChildren(labels);
    std::vector<std::string> out;
    constexpr float kSlack = 1.f;  // pixels of rounding
    for (Label* l : labels) {
        SceneObject& o = l->object();
        if (!o.activeInHierarchy() || l->text().empty() || l->color.w <= 0.f) continue;
        const UiRect* r = o.getComponent<UiRect>();
        const UiBox& box = r->screenBox();
        const float k = r->canvasScale().y * r->canvasMap().pixelsPerUnit;
        const Vec2 boxUnits = box.size() / k;
        // A text that does not fit even at its own size is the layout's, not the text size's.
        if (l->extentAt(l->fontSize, boxUnits.x).x > boxUnits.x + kSlack ||
            l->extentAt(l->fontSize, boxUnits.x).y > boxUnits.y + kSlack)
            continue;
        const Vec2 extent = l->extentAt(l->fittedSize(boxUnits), boxUnits.x);
        const std::string name = o.name() + " \"" + l->text() + "\"";
        if (extent.x > boxUnits.x + kSlack || extent.y > boxUnits.y + kSlack)
            out.push_back(name + ": the text (" + std::to_string(extent.x) + " x " +
                          std::to_string(extent.y) + ") leaves its box (" + std::to_string(boxUnits.x) +
                          " x " + std::to_string(boxUnits.y) + ")");
        for (Transform* p = o.transform().parent(); p; p = p->parent()) {
            const Image* panel = p->object().getComponent<Image>();
            const UiRect* pr = p->object().getComponent<UiRect>();
            if (!panel || !pr) continue;
            const UiBox& pb = pr->screenBox();
            if (box.min.x < pb.min.x - kSlack || box.min.y < pb.min.y - kSlack ||
                box.max.x > pb.max.x + kSlack || box.max.y > pb.max.y + kSlack)
                out.push_back(name + ": its box leaves the panel " + p->object().name());
            break;
        }
    }
    return out;
}
