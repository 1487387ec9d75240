/*
 * Lays out the screen text of one globe frame in priority order: the selected landmark's name,
 * then the label bands' text boxes, then other landmark names from the largest feature down. Each
 * placement rejects a rectangle that leaves the view or overlaps one already taken, including the
 * reserved area. A Fade per landmark index in fades_ carries opacity and the chosen side from
 * frame to frame, and lastTime_ turns frame times into a fade step. Only animated frames commit
 * that state. The result lists band boxes first, then names, and reports whether any fade is still
 * under way.
 */
#include "globe/place_names.h"

#include <algorithm>
#include <cmath>

#include "globe/mars_scene.h"
#include "platform/scene/vector_math.h"

namespace globe {

namespace {

// Used with planetGeometry, treated as the planet's radius in scene units, to turn catalogue
// diameters into scene lengths.
constexpr double marsRadiusKm = 3389.5;

// A landmark that may get a name after the selected one; the diameter is copied so the sort reads
// no node.
struct Candidate {
    long index;
    const LandmarkSCNNode* dot;
    double diameterKm;
};

// Where a name of `size` may stand beside a dot at `centre` of radius `dotRadius`: right, left,
// above, below (view points).
ViewRect sideRect(int side, scene::Point centre, double dotRadius, scene::Size size)
{
    // The name starts gap points beyond the dot's edge: a dot radius of 4 with gap 3 puts a
    // right-side name 7 points right of the centre, centred vertically.
    const double reach = dotRadius + PlaceNameLayout::gap;
    switch (side) {
    // Side 0 is right, 1 left, 2 above; any other value gives below.
    case 0: return {centre.x + reach, centre.y - size.height / 2, size.width, size.height};
    case 1: return {centre.x - reach - size.width, centre.y - size.height / 2, size.width, size.height};
    case 2: return {centre.x - size.width / 2, centre.y - reach - size.height, size.width, size.height};
    default: return {centre.x - size.width / 2, centre.y + reach, size.width, size.height};
    }
}

bool inside(const ViewRect& r, scene::Size view)
{
    // Edges count as inside: a 100-wide rect at x 0 fits a 100-wide view.
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= view.width && r.y + r.height <= view.height;
}

bool overlapsAny(const ViewRect& r, const std::vector<ViewRect>& taken)
{
    // intersects uses strict comparisons, so rectangles that only share an edge do not overlap.
    return std::any_of(taken.begin(), taken.end(), [&](const ViewRect& t) { return r.intersects(t); });
}

}  // namespace

scene::ScreenTextLayoutResult PlaceNameLayout::layout(scene::Scene& base, const scene::ScreenTextFrame& frame)
{
    scene::ScreenTextLayoutResult result;
    auto* mars = dynamic_cast<MarsScene*>(&base);
    // Gives an empty, non-animating result and leaves fades_ and lastTime_ untouched when the
    // scene is not a MarsScene, has no planet, or the view size is not positive.
    if (!mars || !mars->planetNode || !(frame.viewSize.width > 0 && frame.viewSize.height > 0)) return result;
    const scene::Matrix4& pov = frame.pointOfViewWorld;
    const scene::Vector3 eye = scene::translationOf(pov);
    // The first three matrix elements, normalised, give the sideways direction that screenRadius
    // offsets along.
    const scene::Vector3 right = scene::normalize(scene::Vector3{pov[0], pov[1], pov[2]});
    const scene::Matrix4 planet = mars->planetNode->worldTransform();
    const scene::Vector3 centreOfPlanet = scene::translationOf(planet);

    // Facing the camera: on the hemisphere the camera sees (what lies behind the limb does not).
    const auto facing = [&](scene::Vector3 world) { return scene::dot(world - centreOfPlanet, eye - world) > 0; };
    // The on-screen radius of a sphere of `radius` at `world`, from the projection itself.
    const auto screenRadius = [&](scene::Vector3 world, float radius) {
        // Projects the centre and a point one radius to the side; their pixel distance is the
        // radius, e.g. (100,50) and (103,54) give 5.
        const scene::Vector3 a = frame.project(world), b = frame.project(world + right * radius);
        return std::hypot(double(b.x - a.x), double(b.y - a.y));
    };
    const auto onScreen = [&](scene::Vector3 p) {
        // Depth strictly between 0 and 1 and x, y within the view, edges included.
        return p.z > 0 && p.z < 1 && p.x >= 0 && p.y >= 0 && p.x <= frame.viewSize.width && p.y <= frame.viewSize.height;
    };

    std::vector<ViewRect> taken;
    if (reserved_) {
        // Turns the bottom-left offsets into a top-left rect: view height 800, bottomGap 20 and
        // height 100 give y 680.
        taken.push_back({reserved_->left, frame.viewSize.height - reserved_->bottomGap - reserved_->height,
                         reserved_->width, reserved_->height});
    }

    // Zero on the first frame, when lastTime_ is −1; clamping to 0…0.25 keeps a stall or a clock
    // going back from jumping or reversing fades.
    const double dt = lastTime_ >= 0 ? std::clamp(frame.time - lastTime_, 0.0, 0.25) : 0.0;
    // Opacity change per frame: dt 0.05 over fadeSeconds 0.25 gives 0.2, so a name fades in over
    // five such frames; non-animated frames jump straight to full.
    const float step = frame.animated ? float(dt / fadeSeconds) : 1.0f;

    // The dot's drawn radius: its look's disc under the screen-size constraint.
    const auto dotRadius = [&](const LandmarkSCNNode& dot, scene::Vector3 world) {
        // Base disc radius 0.05 for the normal geometry and 0.15 otherwise, times that look's x
        // scale.
        const float look = dot.geometry == mars->normalGeom ? 0.05f * mars->normalScale.x : 0.15f * mars->selectedScale.x;
        const float reference = MarsScene::dotScreenSizeOrbit - (mars->planetGeometry + 0.1f);
        const float distance = scene::length(eye - world);
        // Nearer than the reference distance the disc shrinks in proportion: at half that distance
        // it is half the look radius; farther away it stays at full size.
        return screenRadius(world, look * std::min(1.0f, distance / reference));
    };

    // 1. The selected name, always.
    std::vector<scene::ScreenText> names;
    // Rects of names placed this frame, checked by every later placement.
    std::vector<ViewRect> nameRects;
    std::vector<bool> placedNow;
    // Fades for this frame; it replaces fades_ only on animated frames.
    std::map<long, Fade> next;
    // Returns true once a name is placed. With always set, a second pass takes the first side in
    // order, clamped into the view, whatever it covers.
    const auto place = [&](const LandmarkSCNNode& dot, scene::ScreenTextStyle style, bool always) -> bool {
        const scene::Vector3 world = scene::transformPoint(planet, dot.position());
        if (!facing(world)) return false;
        const scene::Vector3 p = frame.project(world);
        if (!onScreen(p)) return false;
        const scene::Size size = frame.measure(dot.feature, style);
        const scene::Point centre{p.x, p.y};
        const double radius = dotRadius(dot, world);
        const auto old = fades_.find(dot.index);
        // Keep the side it had, then try the others in order.
        int sides[4] = {0, 1, 2, 3};
        // Moves the previous side to the front: side 2 gives {2, 0, 1, 3}, so a name stays put
        // while it fits.
        if (old != fades_.end()) std::rotate(sides, sides + old->second.side, sides + old->second.side + 1);
        for (int pass = 0; pass < (always ? 2 : 1); ++pass) {
            for (int side : sides) {
                ViewRect r = sideRect(side, centre, radius, size);
                if (pass == 0 && (!inside(r, frame.viewSize) || overlapsAny(r, taken) || overlapsAny(r, nameRects))) continue;
                if (pass == 1) {
                    // Always shown: inside the view, whatever it covers.
                    r.x = std::clamp(r.x, 0.0, std::max(0.0, frame.viewSize.width - r.width));
                    r.y = std::clamp(r.y, 0.0, std::max(0.0, frame.viewSize.height - r.height));
                }
                // A dot with no previous fade starts from opacity 0.
                Fade fade = old != fades_.end() ? old->second : Fade{};
                // The selected name is always fully opaque; others rise by step, capped at 1.
                fade.opacity = always ? 1.0f : std::min(1.0f, fade.opacity + step);
                fade.side = side;
                fade.placed = true;
                next[dot.index] = fade;
                scene::ScreenText text;
                text.text = dot.feature;
                text.origin = {r.x, r.y};
                text.size = size;
                text.style = style;
                text.opacity = fade.opacity;
                text.kind = "place";
                names.push_back(std::move(text));
                nameRects.push_back(r);
                return true;
            }
        }
        return false;
    };

    const LandmarkSCNNode* selected = nullptr;
    std::vector<Candidate> candidates;
    candidates.reserve(mars->dotsArr.size());
    for (const auto& dot : mars->dotsArr) {
        // Unnamed and hidden dots get no name; the selected dot is kept out of the candidates.
        if (dot->feature.empty() || dot->hidden) continue;
        if (dot->index == mars->selectedIndex) {
            selected = dot.get();
            continue;
        }
        candidates.push_back({dot->index, dot.get(), dot->diameterKm});
    }
    // Placed first, before bands, so every later name and band avoids it; its result is not
    // needed.
    if (selected) place(*selected, scene::ScreenTextStyle::emphasis, true);

    // 2. The bands' text, larger features first; a band overlapping a larger one or the
    //    selected name is hidden.
    std::vector<const BandText*> bands;
    for (const BandText& band : mars->bandTexts) bands.push_back(&band);
    // Descending diameter; stable, so equal diameters keep their bandTexts order.
    std::stable_sort(bands.begin(), bands.end(), [](const BandText* a, const BandText* b) { return a->diameterKm > b->diameterKm; });
    std::vector<ViewRect> bandRects;
    std::vector<scene::ScreenText> bandBoxes;
    for (const BandText* band : bands) {
        if (!band->node || band->outline.empty()) continue;
        const scene::Matrix4 world = band->node->worldTransform();
        // Inverted bounds, so the first counted point sets all four.
        double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
        int seen = 0;
        for (const scene::Vector3& local : band->outline) {
            const scene::Vector3 w = scene::transformPoint(world, local);
            if (!facing(w)) continue;
            const scene::Vector3 p = frame.project(w);
            // Points outside the depth range add nothing to the bounds.
            if (!(p.z > 0 && p.z < 1)) continue;
            minX = std::min(minX, double(p.x)), maxX = std::max(maxX, double(p.x));
            minY = std::min(minY, double(p.y)), maxY = std::max(maxY, double(p.y));
            ++seen;
        }
        // Half of its letters behind the limb: it reads as nothing and hides nothing.
        const bool visible = seen * 2 > int(band->outline.size()) && maxX > 0 && maxY > 0 &&
                             minX < frame.viewSize.width && minY < frame.viewSize.height;
        const ViewRect r{minX, minY, maxX - minX, maxY - minY};
        const bool clash = visible && (overlapsAny(r, bandRects) || overlapsAny(r, nameRects));
        // Only a visible band that clashes is hidden; a band not visible is set shown, since
        // behind the limb it reads as nothing.
        band->node->hidden = clash;
        // Hidden or invisible bands take no space and report no box.
        if (!visible || clash) continue;
        bandRects.push_back(r);
        scene::ScreenText box;
        box.text = band->name;
        box.origin = {r.x, r.y};
        box.size = {r.width, r.height};
        box.kind = "band";
        box.drawn = false;
        bandBoxes.push_back(std::move(box));
    }
    // Bands join taken after the selected name, so only the other names must avoid them.
    taken.insert(taken.end(), bandRects.begin(), bandRects.end());

    // 3. The other names, larger features first, while their features are large enough.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.diameterKm > b.diameterKm; });
    const float kmToScene = mars->planetGeometry / float(marsRadiusKm);
    std::size_t shown = 0;
    for (const Candidate& c : candidates) {
        // Candidates are sorted by descending diameter, so the first diameter that is not positive
        // ends the loop, as does reaching maximumNames.
        if (shown >= maximumNames || !(c.diameterKm > 0)) break;
        const scene::Vector3 world = scene::transformPoint(planet, c.dot->position());
        if (!facing(world)) continue;
        // Screen diameter test: 100 km with planetGeometry 10 is a radius of 50·10/3389.5 ≈ 0.1475
        // units; a 12-pixel projected radius gives 24 < 28, so the name is skipped.
        if (2 * screenRadius(world, float(c.diameterKm / 2) * kmToScene) < minimumFeaturePixels) continue;
        // Only placed names count toward maximumNames.
        if (place(*c.dot, scene::ScreenTextStyle::regular, false)) ++shown;
    }

    // 4. Names fading out where they were, while they still fit.
    if (frame.animated) {
        for (const auto& [index, fade] : fades_) {
            // Skips names placed this frame and fades that would reach 0: opacity 0.3 with step
            // 0.2 goes on at 0.1, while 0.2 ends.
            if (next.count(index) || fade.opacity - step <= 0) continue;
            const auto dot = std::find_if(mars->dotsArr.begin(), mars->dotsArr.end(),
                                          [index = index](const auto& d) { return d->index == index; });
            if (dot == mars->dotsArr.end()) continue;
            const scene::Vector3 world = scene::transformPoint(planet, (*dot)->position());
            if (!facing(world)) continue;
            const scene::Vector3 p = frame.project(world);
            const scene::Size size = frame.measure((*dot)->feature, scene::ScreenTextStyle::regular);
            // The fading name keeps its stored side without trying others, so it stays where it
            // was beside its dot.
            const ViewRect r = sideRect(fade.side, {p.x, p.y}, dotRadius(**dot, world), size);
            // A fading name that no longer fits is dropped at once; leaving it out of next forgets
            // its fade.
            if (!inside(r, frame.viewSize) || overlapsAny(r, taken) || overlapsAny(r, nameRects)) continue;
            Fade out = fade;
            out.opacity = fade.opacity - step;
            // placed false marks a fade-out, so the animating check below waits for 0 rather than
            // 1.
            out.placed = false;
            next[index] = out;
            scene::ScreenText text;
            text.text = (*dot)->feature;
            text.origin = {r.x, r.y};
            text.size = size;
            text.opacity = out.opacity;
            text.kind = "place";
            names.push_back(std::move(text));
            nameRects.push_back(r);
        }
    }

    for (const auto& [index, fade] : next) {
        // A placed name still below 1, or a fading one still above 0, asks for another frame.
        if (fade.placed ? fade.opacity < 1 : fade.opacity > 0) result.animating = true;
    }
    // Non-animated frames leave the fade state and clock as the last animated frame left them.
    if (frame.animated) {
        fades_ = std::move(next);
        lastTime_ = frame.time;
    }
    // Band boxes come first in the texts, then the names.
    result.texts = std::move(bandBoxes);
    result.texts.insert(result.texts.end(), std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
    return result;
}

}  // namespace globe
