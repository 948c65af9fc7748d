#pragma once
// The drawn parts of the UI: coloured or pictured images and text labels. Graphics sit on an
// object with a UiRect and fill its rectangle.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {

struct Picture;

class Graphic : public Component {
public:
    Vec4 color{1.f};
    // Takes pointer presses (and so keeps them from what lies below).
    bool raycastTarget = true;
};

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(Vec4 c) { color = c; }

    // Rounded corners, in canvas units.
    float cornerRadius = 0.f;
    // An outline of that width in canvas units, 0 for none.
    float outlineWidth = 0.f;
    Vec4 outlineColor{0.f, 0.f, 0.f, 1.f};

    // The picture at a resource path (registered with Pictures); an unknown path logs and
    // leaves a plain colour.
    void setPicture(std::string_view path);
    void setPicture(const Picture* picture) { picture_ = picture; }
    const Picture* picture() const { return picture_; }

private:
    const Picture* picture_ = nullptr;
};

// Filled convex polygons (markers, arrows) drawn in order over the rectangle, antialiased. Points
// are canvas units from the rectangle's bottom-left corner, y up; the owner rewrites them as the
// marks move. Takes no presses by default.
class Shapes : public Graphic {
public:
    Shapes() { raycastTarget = false; }
    struct Shape {
        std::vector<Vec2> points;
        Vec4 color{1.f};
    };
    std::vector<Shape> shapes;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

class Label : public Graphic {
public:
    Label() { raycastTarget = false; }
    explicit Label(std::string_view t, float size = 28.f) : Label() {
        fontSize = size;
        setText(t);
    }

    float fontSize = 28.f;  // canvas units
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    // Breaks lines at the rectangle's width (between words, and between any two Chinese
    // characters); otherwise one line per line break in the text.
    bool wrap = false;
    // Resizes the rectangle to the text each layout pass (what layout groups measure).
    bool fitToText = false;
    // A dark edge under the text, so it reads over the battlefield.
    bool shadow = false;
    Vec4 shadowColor{0.f, 0.f, 0.f, 0.8f};

    const std::string& text() const { return text_; }
    void setText(std::string_view text);
    // The size the text needs on one line per line break, in canvas units (at the text scale).
    Vec2 preferredSize() const;

    // The player's text size for every label and world text, 1 (100 %) to 2.
    static void setTextScale(float scale);
    static float textScale();
    // The font size the text is drawn at in a box of that size (canvas units): fontSize times
    // the text scale, made smaller (never below fontSize) until the text fits the box.
    float fittedSize(Vec2 box) const;
    // The size the text takes at a font size: its widest line and its lines' height.
    Vec2 extentAt(float size, float boxWidth) const;

private:
    std::string text_;
};

}  // namespace platform
