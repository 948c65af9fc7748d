/*
 * Keeps one ImGui font with its glyph atlas and answers questions about text size from it. load
 * finds a font file and bakes the atlas; require gathers characters the atlas lacks, and
 * rebuildIfNeeded bakes again with them added. All of it works on the one State behind state(),
 * where the font pointer doubles as the loaded flag: while it is null, measure and advance fall
 * back to fixed proportions and require does nothing.
 */
#include "platform/ui/Fonts.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <filesystem>
#include <set>
#include <vector>

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/Render.h"
#include "platform/text/Utf8.h"

namespace platform::Fonts {
namespace detail {
extern const char32_t kGameGlyphs[];
extern const unsigned kGameGlyphCount;
}  // namespace detail

namespace {

// Glyphs are baked at this pixel height and scaled when drawn.
constexpr float kBakeSize = 36.f;

struct State {
    ImFont* font = nullptr;
    std::string path;
    std::set<char32_t> extra;
    std::set<char32_t> reported;
    bool dirty = false;
    ImVector<ImWchar> ranges;  // must outlive the atlas build
};

State& state() {
    // Never freed: objects destroyed at exit still call in.
    static auto* s = new State();
    return *s;
}

std::string findFontFile() {
    // The browser build packages the font cut down to the game's own glyphs.
    if (Files::packagedExists("fonts/game-glyphs.ttf"))
        return (Files::packagedDir() / "fonts/game-glyphs.ttf").string();
    if (Files::packagedExists("fonts/wqy-microhei.ttc"))
        return (Files::packagedDir() / "fonts/wqy-microhei.ttc").string();
    // System paths are tried last, so a packaged font wins over an installed one.
    for (const char* p :
         {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc"})
        if (std::filesystem::exists(p)) return p;
    return {};
}

// Empties the atlas and bakes it anew, which destroys the ImFont held before; it must not run
// while a UI frame still uses that font. On failure the font is null and measuring goes back to
// the estimate.
bool build() {
    State& s = state();
    if (!ImGui::GetCurrentContext()) return false;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    atlas->Clear();
    // The builder merges its input into ranges, so characters named by several sources do no harm.
    ImFontGlyphRangesBuilder b;
    b.AddRanges(atlas->GetGlyphRangesDefault());
    for (unsigned i = 0; i < detail::kGameGlyphCount; ++i)
        b.AddChar(static_cast<ImWchar>(detail::kGameGlyphs[i]));
    for (char32_t c : s.extra) b.AddChar(static_cast<ImWchar>(c));
    b.AddChar(0x30FB);  // the middle dot used as a separator
    s.ranges.clear();
    b.BuildRanges(&s.ranges);
    ImFontConfig cfg;
    cfg.OversampleH = 1;  // CJK glyphs are many; one sample keeps the atlas small
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    cfg.FontNo = 0;
    s.font = atlas->AddFontFromFileTTF(s.path.c_str(), kBakeSize, &cfg, s.ranges.Data);
    // Adding the font only registers it; the glyphs are rasterised in Build, so both results
    // count.
    if (!s.font || !atlas->Build()) {
        logError("UI font {} could not be loaded", s.path);
        atlas->Clear();
        s.font = nullptr;
        return false;
    }
    if (Render::hasWindow()) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    // What is still missing after the bake is not in the font file. Noting it in reported logs it
    // once and keeps require from asking for it again.
    for (char32_t c : s.extra)
        if (!s.font->FindGlyphNoFallback(static_cast<ImWchar>(c)) && s.reported.insert(c).second)
            logWarn("the UI font has no glyph for U+{:04X}; it shows as a box", static_cast<unsigned>(c));
    s.dirty = false;
    return true;
}

}  // namespace

bool load() {
    State& s = state();
    if (s.font) return true;
    if (!ImGui::GetCurrentContext()) return false;
    s.path = findFontFile();
    if (s.path.empty()) {
        logError(
            "UI font not found: install fonts-wqy-microhei (scripts/setup) or put fonts/wqy-microhei.ttc in "
            "assets");
        return false;
    }
    if (!build()) return false;
    logInfo("UI font {}: {} glyphs, atlas {}x{}", s.path, s.font->Glyphs.Size, ImGui::GetIO().Fonts->TexWidth,
            ImGui::GetIO().Fonts->TexHeight);
    return true;
}

bool loaded() {
    return state().font != nullptr;
}
const std::string& fontPath() {
    return state().path;
}

// The gathered characters stay in extra, so a later load bakes them straight away.
void unload() {
    State& s = state();
    s.font = nullptr;
    s.dirty = false;
    if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->Clear();
}

void require(std::string_view utf8) {
    State& s = state();
    if (!s.font) return;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = decodeUtf8(utf8, i);
        // Control characters and the replacement character need no glyph, and code points above
        // 0xFFFF lie outside the range handled here.
        if (c < 0x20 || c > 0xFFFF || c == 0xFFFD) continue;
        if (s.font->FindGlyphNoFallback(static_cast<ImWchar>(c))) continue;
        // Already queued or known to be absent from the font; marking the atlas dirty again would
        // rebuild it for nothing.
        if (s.reported.count(c) || s.extra.count(c)) continue;
        s.extra.insert(c);
        s.dirty = true;
    }
}

void rebuildIfNeeded() {
    if (state().dirty && state().font) build();
}

bool hasGlyph(char32_t c) {
    const State& s = state();
    return s.font && c <= 0xFFFF && s.font->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
}

float lineHeight(float fontSize) {
    return fontSize;
}

float advance(char32_t c, float fontSize) {
    const State& s = state();
    if (s.font) {
        const float a =
            c <= 0xFFFF ? s.font->GetCharAdvance(static_cast<ImWchar>(c)) : s.font->FallbackAdvanceX;
        // The atlas holds advances at the bake size: one of 36 at bake size 36 becomes 28 at
        // fontSize 28.
        return a * fontSize / s.font->FontSize;
    }
    return fontSize * (c >= 0x2E80 ? 1.f : 0.5f);
}

Vec2 measure(std::string_view utf8, float fontSize) {
    const State& s = state();
    if (s.font) {
        const ImVec2 v = s.font->CalcTextSizeA(fontSize, 1e9f, 0.f, utf8.data(), utf8.data() + utf8.size());
        return Vec2{v.x, std::max(v.y, fontSize)};
    }
    // The estimate: Latin half as wide as tall, CJK square.
    float w = 0.f, widest = 0.f;
    int lines = 1;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = decodeUtf8(utf8, i);
        if (c == '\n') {
            widest = std::max(widest, w);
            w = 0.f;
            ++lines;
            continue;
        }
        w += fontSize * (c >= 0x2E80 ? 1.f : 0.5f);
    }
    // The last line meets no line break, so its width is compared here. "ABC", a break and one CJK
    // character at size 20 give 30 x 40.
    return Vec2{std::max(widest, w), fontSize * static_cast<float>(lines)};
}

namespace detail {
ImFont* font() {
    return state().font;
}
}  // namespace detail

std::u32string_view gameGlyphs() {
    return std::u32string_view(detail::kGameGlyphs, detail::kGameGlyphCount);
}

}  // namespace platform::Fonts
