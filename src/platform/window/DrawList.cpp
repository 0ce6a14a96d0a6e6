/*
 * Records one frame's drawing as commands, finds the screen areas where it differs from another
 * frame's recording, and draws such an area again. Recording starts with Reset; each drawing
 * method then fills in a command with its bounds, and Add clips, hashes and stores it. Rows and
 * triangles lie in shared arrays that a command refers to by ranges, so a command can be read only
 * together with its own list. Changes pairs the commands of two lists through Same and hands the
 * bounds of the unpaired ones to Merge. Replay goes through the stored commands in order and lets
 * Run issue those that touch the area.
 */
#include "platform/window/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::window {

namespace {

// How far ahead the pairing looks for a command that moved in the order (a
// patron passing another is drawn before it): beyond it, the skipped ones
// count as changed, which redraws more but never less.
constexpr std::size_t LookAhead = 48;
// Rectangles closer than this are drawn as one.
constexpr int MergeGap = 16;
// Beyond this count Merge joins even rectangles that lie far apart, so there are at most this many
// areas to replay.
constexpr std::size_t MostRects = 8;

// Mixes in one byte at a time, so order matters; the product wraps, as unsigned arithmetic may.
// The hash is only a quick way to tell commands apart: Same still compares the contents when two
// hashes are equal.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Takes the bytes of the value as they lie in memory, so T must have no padding. By bytes 0.0f
    // and -0.0f differ although they compare equal, which at worst redraws something unchanged.
    template <class T>
    void Add(const T& value) {
        Bytes(&value, sizeof value);
    }
};

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && SameColor(a.color, b.color) &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

void HashRect(Hasher& h, const SDL_Rect& r) { h.Add(r.x), h.Add(r.y), h.Add(r.w), h.Add(r.h); }
void HashRect(Hasher& h, const SDL_FRect& r) { h.Add(r.x), h.Add(r.y), h.Add(r.w), h.Add(r.h); }
void HashColor(Hasher& h, SDL_Color c) { h.Add(c.r), h.Add(c.g), h.Add(c.b), h.Add(c.a); }

// Rounds outward and adds a pixel on each side, so that partly covered edge pixels count as
// touched. From 10.3 to 20.6 gives x = 9 and a width of 21 + 1 - 9 = 13, the pixels 9 to 21.
SDL_Rect Span(float left, float top, float right, float bottom) {
    const int x = static_cast<int>(std::floor(left)) - 1, y = static_cast<int>(std::floor(top)) - 1;
    return {x, y, static_cast<int>(std::ceil(right)) + 1 - x, static_cast<int>(std::ceil(bottom)) + 1 - y};
}

// Widened before the multiplication, so a large rectangle does not overflow int.
long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Widens one rectangle by the gap on all sides and asks for a real overlap: with 15 pixels between
// the two they are close, with 16 they are not.
bool Close(const SDL_Rect& a, const SDL_Rect& b) {
    const SDL_Rect wide{a.x - MergeGap, a.y - MergeGap, a.w + 2 * MergeGap, a.h + 2 * MergeGap};
    return SDL_HasIntersection(&wide, &b) == SDL_TRUE;
}

}  // namespace

// The commands hold positions in the other three arrays, so all four are emptied together.
// Clearing keeps their capacity, which the next recording can fill again.
void DrawList::Reset(int width, int height) {
    width_ = width;
    height_ = height;
    clipping_ = false;
    commands_.clear();
    rects_.clear();
    vertices_.clear();
    indices_.clear();
}

// A rectangle wholly off the output becomes an empty one at 0, 0. An unclipped command with such
// bounds stays in the list, but Changes does not mark it and Replay passes over it.
SDL_Rect DrawList::Inside(SDL_Rect r) const {
    const SDL_Rect screen{0, 0, width_, height_};
    SDL_Rect shown{0, 0, 0, 0};
    if (!SDL_IntersectRect(&r, &screen, &shown)) return {0, 0, 0, 0};
    return shown;
}

void DrawList::SetClip(const SDL_Rect* clip) {
    clipping_ = clip != nullptr;
    // Zeroed without a clip, because the hash and Same read the rectangle even for unclipped
    // commands; a leftover one would make equal commands differ.
    clip_ = clip ? *clip : SDL_Rect{0, 0, 0, 0};
}

// The rows, vertices and indices of the command must already be in their arrays, since the hash
// reads them from there. A command dropped by the clip leaves its entries behind, unused until
// Reset.
void DrawList::Add(Command c) {
    c.bounds = Inside(c.bounds);
    c.clipped = clipping_;
    c.clip = clip_;
    if (c.clipped) {
        SDL_Rect seen{0, 0, 0, 0};
        if (!SDL_IntersectRect(&c.bounds, &c.clip, &seen)) return;  // nothing of it is seen
        c.bounds = seen;
    }
    // The positions first and firstIndex stay out of the hash: they shift when an earlier command
    // grows or goes, though the drawing is the same. The bounds stay out too, as they follow from
    // the hashed fields and the output size.
    Hasher h;
    h.Add(c.clipped), HashRect(h, c.clip);
    h.Add(c.kind), h.Add(c.blend), HashColor(h, c.color), h.Add(c.hasSrc), h.Add(c.flip), h.Add(c.texture);
    HashRect(h, c.src), HashRect(h, c.dst), HashRect(h, c.dstF), h.Add(c.angle);
    if (c.kind == Kind::Rows)
        for (std::uint32_t i = 0; i < c.count; ++i) HashRect(h, rects_[c.first + i]);
    if (c.kind == Kind::Geometry) {
        for (std::uint32_t i = 0; i < c.count; ++i) {
            const SDL_Vertex& v = vertices_[c.first + i];
            h.Add(v.position.x), h.Add(v.position.y), HashColor(h, v.color), h.Add(v.tex_coord.x), h.Add(v.tex_coord.y);
        }
        h.Bytes(indices_.data() + c.firstIndex, c.indexCount * sizeof(int));
    }
    c.hash = h.h;
    commands_.push_back(c);
}

void DrawList::Clear(SDL_Color color) {
    // Two colours that differ only in alpha thus record the same command.
    color.a = 255;
    // Without blending the fill replaces the pixels, so nothing of the retained picture shows
    // through on a replay.
    FillRect({0, 0, width_, height_}, color, SDL_BLENDMODE_NONE);
}

void DrawList::FillRect(const SDL_Rect& rect, SDL_Color color, SDL_BlendMode blend) {
    // The braces zero the fields this kind does not use; the hash and Same read them all the same.
    Command c{};
    c.kind = Kind::Fill;
    c.blend = blend;
    c.color = color;
    c.dst = rect;
    c.bounds = rect;
    Add(c);
}

void DrawList::FillRects(const std::vector<SDL_Rect>& rects, SDL_Color color, SDL_BlendMode blend) {
    // Needed before front() below, which requires an element.
    if (rects.empty()) return;
    Command c{};
    c.kind = Kind::Rows;
    c.blend = blend;
    c.color = color;
    c.first = static_cast<std::uint32_t>(rects_.size());
    c.count = static_cast<std::uint32_t>(rects.size());
    c.bounds = rects.front();
    // One rectangle for the whole batch: rows of 10 by 1 at y 0 and y 50 give bounds 51 high, and
    // a change in either row marks all of it.
    for (const SDL_Rect& r : rects) c.bounds = Union(c.bounds, r);
    rects_.insert(rects_.end(), rects.begin(), rects.end());
    Add(c);
}

DrawList::Command DrawList::Textured(Kind kind, SDL_Texture* texture, const SDL_Rect* src, SDL_Color tint,
                                     SDL_BlendMode blend) {
    Command c{};
    c.kind = kind;
    c.texture = texture;
    c.blend = blend;
    c.color = tint;
    // Keeps a null source apart from an explicit empty one, as both leave src at zero.
    c.hasSrc = src != nullptr;
    if (src) c.src = *src;
    return c;
}

void DrawList::Copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst, SDL_Color tint,
                    SDL_BlendMode blend) {
    Command c = Textured(Kind::Copy, texture, src, tint, blend);
    c.dst = dst;
    c.bounds = dst;
    Add(c);
}

void DrawList::CopyF(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color tint,
                     SDL_BlendMode blend) {
    Command c = Textured(Kind::CopyF, texture, src, tint, blend);
    c.dstF = dst;
    c.bounds = Span(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    Add(c);
}

void DrawList::CopyEx(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, SDL_Color tint,
                      SDL_BlendMode blend) {
    Command c = Textured(Kind::CopyEx, texture, nullptr, tint, blend);
    c.flip = flip;
    c.angle = angle;
    c.dstF = dst;
    // Turned about its middle, it stays inside the circle through its corners.
    const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
    // A 6 by 8 picture has a diagonal of 10, so r is 5 + 1 = 6; about the middle (50, 50) the
    // bounds become 43, 43, 14, 14. They do not depend on the angle.
    const float r = std::sqrt(dst.w * dst.w + dst.h * dst.h) / 2 + 1;
    c.bounds = Span(cx - r, cy - r, cx + r, cy + r);
    Add(c);
}

void DrawList::Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    if (vertices.empty() || indices.empty()) return;
    Command c{};
    c.kind = Kind::Geometry;
    c.texture = texture;
    c.first = static_cast<std::uint32_t>(vertices_.size());
    c.count = static_cast<std::uint32_t>(vertices.size());
    // The indices are stored as given, counted from this command's own first vertex; Run passes
    // the vertex array from that point on, so they need no shifting.
    c.firstIndex = static_cast<std::uint32_t>(indices_.size());
    c.indexCount = static_cast<std::uint32_t>(indices.size());
    float left = vertices.front().position.x, right = left;
    float top = vertices.front().position.y, bottom = top;
    for (const SDL_Vertex& v : vertices) {
        left = std::min(left, v.position.x), right = std::max(right, v.position.x);
        top = std::min(top, v.position.y), bottom = std::max(bottom, v.position.y);
    }
    c.bounds = Span(left, top, right, bottom);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
    Add(c);
}

// The first command must belong to this list and the second to the other, because each range is
// looked up in its own list's arrays. The counts are compared before the contents, which keeps the
// loops below within both ranges.
bool DrawList::Same(const Command& a, const DrawList& other, const Command& b) const {
    if (a.hash != b.hash || a.kind != b.kind || a.blend != b.blend || !SameColor(a.color, b.color) ||
        a.hasSrc != b.hasSrc || a.flip != b.flip || a.texture != b.texture || !SameRect(a.src, b.src) ||
        !SameRect(a.dst, b.dst) || !SameRect(a.dstF, b.dstF) || !(a.angle == b.angle) || a.count != b.count ||
        a.indexCount != b.indexCount || a.clipped != b.clipped || !SameRect(a.clip, b.clip))
        return false;
    if (a.kind == Kind::Rows) {
        for (std::uint32_t i = 0; i < a.count; ++i)
            if (!SameRect(rects_[a.first + i], other.rects_[b.first + i])) return false;
    }
    if (a.kind == Kind::Geometry) {
        for (std::uint32_t i = 0; i < a.count; ++i)
            if (!SameVertex(vertices_[a.first + i], other.vertices_[b.first + i])) return false;
        if (std::memcmp(indices_.data() + a.firstIndex, other.indices_.data() + b.firstIndex,
                        a.indexCount * sizeof(int)) != 0)
            return false;
    }
    return true;
}

std::vector<SDL_Rect> DrawList::Changes(const DrawList& before) const {
    std::vector<SDL_Rect> changed;
    if (width_ != before.width_ || height_ != before.height_) {
        // A list never given a size is 0 by 0, so compared with one the first real frame is
        // changed as a whole. An output without area has nothing to redraw.
        if (width_ > 0 && height_ > 0) changed.push_back({0, 0, width_, height_});
        return changed;
    }
    // Used for both lists: something that moved is marked where it was, to uncover what lies
    // behind it, and where it is now.
    auto mark = [&](const Command& c) {
        if (c.bounds.w > 0 && c.bounds.h > 0) changed.push_back(c.bounds);
    };
    const auto& now = commands_;
    const auto& old = before.commands_;
    std::size_t i = 0, j = 0;
    while (i < old.size() && j < now.size()) {
        if (Same(now[j], before, old[i])) {
            ++i, ++j;
            continue;
        }
        // The nearest pairing ahead on either side; what it skips is changed.
        std::size_t skipOld = 0, skipNow = 0;
        for (std::size_t d = 1; d <= LookAhead && i + d < old.size(); ++d)
            if (Same(now[j], before, old[i + d])) {
                skipOld = d;
                break;
            }
        // Only a strictly nearer match beats the one found among the old commands. With old A B
        // and new B A, skipOld is 1, so this loop does not run: the old A is marked, B pairs up,
        // and the new A is marked at the end.
        for (std::size_t d = 1; d <= LookAhead && j + d < now.size() && (skipOld == 0 || d < skipOld); ++d)
            if (Same(now[j + d], before, old[i])) {
                skipNow = d;
                break;
            }
        if (skipNow) {
            for (std::size_t k = 0; k < skipNow; ++k) mark(now[j + k]);
            // Only the skipped commands are passed here; the matching pair is met by the next
            // round's first test.
            j += skipNow;
        } else if (skipOld) {
            for (std::size_t k = 0; k < skipOld; ++k) mark(old[i + k]);
            i += skipOld;
        } else {
            // No partner within reach on either side: both count as changed, and both lists move
            // on, so the loop ends.
            mark(old[i++]);
            mark(now[j++]);
        }
    }
    for (; i < old.size(); ++i) mark(old[i]);
    for (; j < now.size(); ++j) mark(now[j]);
    Merge(changed, width_, height_);
    return changed;
}

void DrawList::Merge(std::vector<SDL_Rect>& rects, int width, int height) {
    std::erase_if(rects, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    // Starts over after each merge, since the grown rectangle may now be close to one already
    // passed. On one row, 0-10, 40-50 and 20-30 first join to 0-30 and 40-50, then to 0-50.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < rects.size() && !merged; ++a)
            for (std::size_t b = a + 1; b < rects.size(); ++b)
                if (Close(rects[a], rects[b])) {
                    rects[a] = Union(rects[a], rects[b]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                    break;
                }
    }
    while (rects.size() > MostRects) {
        // The pair whose union adds the least.
        std::size_t bestA = 0, bestB = 1;
        long long least = -1;
        for (std::size_t a = 0; a < rects.size(); ++a)
            for (std::size_t b = a + 1; b < rects.size(); ++b) {
                // The pixels redrawn for nothing: two 10 by 10 squares 20 apart have a union of 40
                // by 10, so 400 - 200 = 200.
                const long long grows = Area(Union(rects[a], rects[b])) - Area(rects[a]) - Area(rects[b]);
                if (least < 0 || grows < least) least = grows, bestA = a, bestB = b;
            }
        rects[bestA] = Union(rects[bestA], rects[bestB]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
    long long covered = 0;
    for (const SDL_Rect& r : rects) covered += Area(r);
    // More than three fifths, in whole numbers: on 100 by 100 an area of 6000 stays as it is, 6001
    // becomes the whole output. Overlapping parts count twice, which only tips it sooner.
    if (!rects.empty() && covered * 5 > static_cast<long long>(width) * height * 3) rects = {{0, 0, width, height}};
}

void DrawList::Run(SDL_Renderer* renderer, const Command& c) const {
    switch (c.kind) {
        case Kind::Fill:
        case Kind::Rows:
            SDL_SetRenderDrawBlendMode(renderer, c.blend);
            SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            if (c.kind == Kind::Fill)
                SDL_RenderFillRect(renderer, &c.dst);
            else
                SDL_RenderFillRects(renderer, rects_.data() + c.first, static_cast<int>(c.count));
            return;
        case Kind::Copy:
        case Kind::CopyF:
        case Kind::CopyEx:
            // Tint, alpha and blend mode stay with the texture, and another command may use the
            // same texture with other values, so they are set before each copy.
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
            if (c.kind == Kind::Copy)
                SDL_RenderCopy(renderer, c.texture, c.hasSrc ? &c.src : nullptr, &c.dst);
            else if (c.kind == Kind::CopyF)
                SDL_RenderCopyF(renderer, c.texture, c.hasSrc ? &c.src : nullptr, &c.dstF);
            else
                SDL_RenderCopyExF(renderer, c.texture, nullptr, &c.dstF, c.angle, nullptr,
                                  static_cast<SDL_RendererFlip>(c.flip));
            return;
        case Kind::Geometry:
            SDL_RenderGeometry(renderer, c.texture, vertices_.data() + c.first, static_cast<int>(c.count),
                               indices_.data() + c.firstIndex, static_cast<int>(c.indexCount));
            return;
    }
}

// Keeps the recorded order, as later commands cover or blend with earlier ones. A command that
// reaches beyond the area is issued in full and cut by the renderer's clip.
void DrawList::Replay(SDL_Renderer* renderer, const SDL_Rect& area) const {
    SDL_RenderSetClipRect(renderer, &area);
    bool narrowed = false;
    for (const Command& c : commands_) {
        if (!SDL_HasIntersection(&c.bounds, &area)) continue;
        if (c.clipped) {
            SDL_Rect seen{0, 0, 0, 0};
            // Not empty here: the command's bounds lie within its clip and were just found to
            // touch the area.
            SDL_IntersectRect(&c.clip, &area, &seen);
            SDL_RenderSetClipRect(renderer, &seen);
            narrowed = true;
        } else if (narrowed) {
            // Undoes the clip of an earlier command, which would otherwise cut this one too.
            SDL_RenderSetClipRect(renderer, &area);
            narrowed = false;
        }
        Run(renderer, c);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    // A fill may have left another blend mode on the renderer; drawing after the replay starts
    // from plain blending.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

}  // namespace engine::window
