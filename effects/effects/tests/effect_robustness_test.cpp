// Random effect parameters, objects, paths and effect files: whatever they hold, a build ends, the clip is
// as long as the count returned, and every state is a finite transform.
#include "effect_fixture.h"

#include "effects/effects/effect_library.h"
#include "effects/effects/effect_state.h"

#include <climits>
#include <cmath>

namespace {

// Every helper draws from one engine, so the values a seed gives depend on the number and order of
// the draws: adding or moving one changes what later draws return. The standard fixes the output
// of std::mt19937 but not of the distributions, so a seed stands for the same case only with the
// same standard library.
class Random {
public:
    explicit Random(uint32_t seed) : m_engine(seed) {}
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_engine); }
    bool Chance(int percent) { return Between(0, 99) < percent; }
    // Mostly ordinary values, sometimes the unset markers and the extremes of 32 bits.
    int Value(int lo, int hi, std::initializer_list<int> markers = {}) {
        // Picks 0 to 69 take the range, 70 to 84 a marker, and the rest an extreme. Without
        // markers the second test fails, and extremes rise from 15 to 30 percent. They ignore lo
        // and hi.
        const int pick = Between(0, 99);
        if (pick < 70)
            return Between(lo, hi);
        if (pick < 85 && markers.size())
            return *(markers.begin() + Between(0, int(markers.size()) - 1));
        const int extremes[] = {INT_MIN, INT_MAX, -1, 0, 1, 16000, 16001, -100000, 100000};
        return extremes[Between(0, int(std::size(extremes)) - 1)];
    }
    // The results are finite, so a NaN or infinity in a build comes out of its own arithmetic.
    // 1e300 can bring that about: its square is past the largest double.
    double Real() {
        const double picks[] = {0, 0.5, -0.5, 1, -1, -0.999, 2, 100, -100, 1e9, -1e9, 1e300, 45, 90, -90, 180, 360};
        return Chance(50) ? std::uniform_real_distribution<double>(-3, 3)(m_engine)
                          : picks[Between(0, int(std::size(picks)) - 1)];
    }

private:
    std::mt19937 m_engine;
};

void RandomInf(Random& r, CEffectInf& info) {
    info.m_category = r.Chance(90) ? r.Between(1, 3) : r.Value(0, 5);
    // Ids 0 to 27 are the sections WriteRandomFiles writes in each category file; the remaining
    // tenth can name an effect that has no section.
    info.m_effectId = r.Chance(90) ? r.Between(0, 27) : r.Value(0, 40);
    info.m_frameCount = r.Chance(80) ? r.Between(-3, 60) : r.Value(61, 400);
    info.m_breakApart = r.Chance(70);
    info.m_pieceOrder = r.Value(0, 4);
    info.m_loop = r.Chance(50);
    info.m_interval = r.Value(0, 10);
    info.m_addBorder = r.Chance(30);
    info.m_borderWidth = float(r.Real());
    info.m_borderColour = r.Value(0, 0xFFFFFF);
    info.m_customFill = r.Chance(30);
    info.m_fillType = r.Value(0, 4);
    info.m_fillColour = r.Value(0, 0xFFFFFF);
    if (r.Chance(30)) {
        info.m_fillGradient = std::make_unique<CGradient>();
        // The count spans the whole byte range and is drawn without regard to how many stops
        // m_stops holds, so the two need not agree.
        info.m_fillGradient->m_stopCount = uint8_t(r.Between(0, 255));
        for (auto& stop : info.m_fillGradient->m_stops) {
            stop.m_ratio = r.Value(0, 255);
            stop.m_colour = uint32_t(r.Value(0, 0x64FFFFFF));
        }
    }
    info.m_gradientAngle = r.Value(-360, 360);
    // 101 lies just outside the ordinary -100 to 100, so it can come from the marker list alone,
    // about 15 times in 100. 2881 and 181 below work the same way.
    info.m_moveEase = r.Value(-100, 100, {101});
    info.m_scaleEase = r.Value(-100, 100, {101});
    info.m_rotateType = r.Value(0, 3, {1});
    info.m_rotateTimes = r.Value(0, 5, {-1});
    info.m_scaleX = r.Value(-200, 200, {101});
    info.m_scaleY = r.Value(-200, 200, {101});
    info.m_moveX = r.Value(-500, 500, {2881});
    info.m_moveY = r.Value(-500, 500, {2881});
    info.m_radius = r.Value(-50, 300, {-1});
    info.m_skewXAngle = r.Value(-180, 180, {181});
    info.m_skewYAngle = r.Value(-180, 180, {181});
}

// Both loops may run zero times, so the result can be a path with no regions, or a region with a
// start and no points.
std::unique_ptr<CShapeElement> RandomPath(Random& r) {
    auto path = std::make_unique<CShapeElement>();
    const int regions = r.Between(0, 2);
    for (int k = 0; k < regions; ++k) {
        CFillRegion region;
        region.m_start = CPoint2D(r.Real(), r.Real());
        const int points = r.Between(0, 6);
        for (int p = 0; p < points; ++p) {
            CPathPoint point;
            point.m_straight = uint8_t(r.Chance(50));
            if (r.Chance(10))
                point.m_straight = point.m_axisAligned = point.m_notHorizontal = 0xFF;
            point.m_end = CPoint2D(r.Real() * 50, r.Real() * 50);
            point.m_control = CPoint2D(r.Real() * 50, r.Real() * 50);
            region.m_points.push_back(point);
        }
        path->m_regions.push_back(std::move(region));
    }
    return path;
}

// Builds the instance and, for shapes, texts and groups, adds their symbols to the fixture's
// movie. The result is not null in any branch; draws 5 and 6 share the default, which makes the
// plain shape twice as likely as any other case.
std::unique_ptr<CInstance> RandomObject(Random& r, EffectMovie& fixture) {
    std::unique_ptr<CInstance> instance;
    switch (r.Between(0, 6)) {
    case 0:
        instance = fixture.Shape(2000, 2000, r.Between(0, 300), r.Between(0, 300));
        break;
    case 1:
        instance = fixture.Text(r.Chance(20) ? " x\ry " : "HELLO");
        break;
    case 2:
        // With no members the fixture passes a right bound of 130 + 100 * (0 - 3) = -170, to the
        // left of its left bound at -130.
        instance = fixture.Group(r.Between(0, 4));
        break;
    case 3: // a sound, an image, a kind of no meaning, or nothing at all
        instance = std::make_unique<CInstance>();
        if (r.Chance(80))
            instance->m_refs.emplace_back(r.Between(0, 12), r.Between(-1, 3));
        break;
    case 4: // a symbol that does not exist
        instance = std::make_unique<CInstance>();
        instance->m_refs.emplace_back(r.Chance(50) ? ElementKind::Text : ElementKind::Group, 999);
        break;
    default:
        instance = fixture.Shape();
        break;
    }
    // Transforms the engine normalises away, and bounds it keeps.
    instance->m_scaleX = r.Real();
    instance->m_a = r.Real();
    instance->m_b = r.Real();
    if (r.Chance(20)) {
        // The two corners are drawn independently, so the minimum may lie beyond the maximum.
        const CPoint2D min(r.Real() * 100, r.Real() * 100);
        instance->SetBounds(min, CPoint2D(r.Real() * 100, r.Real() * 100));
    }
    return instance;
}

// Category and transform files of random keys.
void WriteRandomFiles(Random& r, const EffectFolder& folder) {
    // A.ini and B.ini are written below; the other names lead outside the folder, to no name at
    // all, or to a file this function does not write.
    const char* files[] = {"A.ini", "B.ini", "../escape.ini", "", "Missing.ini"};
    for (const char* category : {"Entrance.ini", "Showing.ini", "Export.ini"}) {
        std::string text;
        for (int effect = 0; effect <= 27; ++effect) {
            text += "[" + std::to_string(effect) + "]\n";
            text += "FileCount=" + std::to_string(r.Value(0, 3)) + "\n";
            text += std::string("FileName0=") + files[r.Between(0, 4)] + "\n";
            text += std::string("FileName1=") + files[r.Between(0, 4)] + "\n";
            text += "EffectCount=" + std::to_string(r.Chance(85) ? r.Between(-2, 40) : r.Value(0, 100)) + "\n";
            text += "Interval=" + std::to_string(r.Value(-2, 10)) + "\n";
            text += "ProportFlag=" + std::to_string(r.Between(0, 1)) + "\n";
            text += "RadiusFlag=" + std::to_string(r.Between(0, 1)) + "\nRadius=" + std::to_string(r.Value(-10, 200)) +
                    "\n";
            for (const char* key : {"MoveEase", "ScaleEase", "RotateType", "RotateTimes", "ScaleX", "ScaleY", "MoveX",
                                    "MoveY", "Radius", "SkewxAngle", "SkewyAngle"})
                if (r.Chance(20))
                    text += std::string(key) + "Flag=1\n" + key + "=" + std::to_string(r.Value(-100, 100)) + "\n";
        }
        folder.Write(category, text);
    }
    for (const char* name : {"A.ini", "B.ini"}) {
        std::string text =
            "[Initialize]\nTransformCount=" + std::to_string(r.Chance(90) ? r.Between(0, 5) : r.Value(0, 5)) +
            "\nInterfaceFlag=" + std::to_string(r.Between(0, 1)) + "\n";
        // Six sections follow whatever TransformCount says, so the count may be lower, negative or
        // far above what the file holds.
        for (int s = 0; s < 6; ++s) {
            text += "[Transform" + std::to_string(s) + "]\nPercent=" + std::to_string(r.Value(0, 100)) + "\n";
            // std::to_string writes doubles in fixed notation, so 1e300 becomes a number with 301
            // digits before the point.
            for (const char* key : {"ScaleX", "ScaleY", "TranslateX", "TranslateY", "SkewXAngle", "SkewYAngle"})
                if (r.Chance(40))
                    text += std::string(key) + "=" + std::to_string(r.Real()) + "\n";
            for (const char* key : {"ColorMultiplyA", "ColorAddingR", "OriginalFlag", "InterfaceFlag", "MoveEaseFlag",
                                    "MoveEase", "RotateTypeFlag", "RotateType", "RotateTimesFlag", "RotateTimes"})
                if (r.Chance(30))
                    text += std::string(key) + "=" + std::to_string(r.Value(-100, 100)) + "\n";
        }
        folder.Write(name, text);
    }
    folder.Write("Board.as", r.Chance(50) ? "stop();" : "");
}

// Covers corners as well as matrix terms, since finite terms can still multiply to infinity.
// Corners 0 and 2 are opposite ones.
bool Finite(const CInstance& s) {
    for (double v : {s.m_scaleX, s.m_scaleY, s.m_a, s.m_b, s.m_c, s.m_d, s.m_positionX, s.m_positionY, s.m_pivotX,
                     s.m_pivotY, s.m_box->m_cornerX[0], s.m_box->m_cornerY[2]})
        if (!std::isfinite(v))
            return false;
    return true;
}

// Every state of a clip is finite; instances of clips other than the object name clips of the bundle.
void CheckClip(const CTimeline& clip, const CSymbolBundle& bundle, const CInstance& object) {
    // Counted over the whole clip, so a broken build reports at most two failures per clip and not
    // one for each state.
    size_t bad = 0, missing = 0;
    for (const auto& layer : clip.m_layers)
        for (const auto& frame : layer->m_frames)
            for (const auto& state : frame->m_instances) {
                bad += !Finite(*state);
                // The object itself is exempt because RandomObject may give it a reference that
                // names nothing in the bundle.
                missing += state->FirstKind() == ElementKind::MovieClip && !state->IsSameElement(object) &&
                           !bundle.FindTimeline(TimelineKind::MovieClip, state->FirstElementId());
            }
    EXPECT_EQ(bad, 0u);
    EXPECT_EQ(missing, 0u);
}

// The trace names the failing seed, but seeds share the random files on disk: those ending in 1
// rewrite them and the next nine reuse them. Replaying seed 57 alone, if it draws the random
// folder, therefore needs the files of seed 51 written first.
TEST(EffectRobustness, RandomParametersObjectsAndFilesNeverBreakABuild) {
    EffectFolder randomFiles;
    int withFrames = 0;
    constexpr uint32_t kRuns = 1000;
    for (uint32_t seed = 1; seed <= kRuns; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random r(seed);
        if (seed % 10 == 1)
            WriteRandomFiles(r, randomFiles);
        const std::filesystem::path folder = r.Chance(50) ? ProgramEffectsFolder() : randomFiles.Path();
        EffectMovie fixture;
        std::unique_ptr<CInstance> instance = RandomObject(r, fixture);
        const int entries = r.Between(1, 2);
        for (int k = 0; k < entries; ++k) {
            EffectEntry entry;
            RandomInf(r, entry.m_params);
            // Start and end are drawn independently, so an entry may end before it starts.
            entry.m_startFrame = r.Value(1, 50);
            entry.m_endFrame = r.Value(1, 80);
            if (r.Chance(20))
                entry.m_shape = RandomPath(r);
            instance->m_effects.push_back(std::move(entry));
        }
        // One time in ten the range is a step wider at both ends: with 2 entries it is -1 to 2,
        // where -1 and 2 name no entry.
        const int index = r.Chance(90) ? r.Between(0, entries - 1) : r.Between(-1, entries);
        CSymbolBundle bundle;
        const int frames = CreateEffectFromFolder(folder, fixture.movie.get(), instance.get(), &bundle, index);
        EXPECT_LE(frames, 2 * kMaxEffectFrames);
        // Having no root clip, or a root clip without frames, is an accepted outcome; once there
        // are frames, their number must match the returned count.
        if (const CTimeline* clip = bundle.GetRootTimeline()) {
            const int built = ClipFrames(clip);
            if (built > 0) {
                EXPECT_EQ(built, frames);
                ++withFrames;
            }
            CheckClip(*clip, bundle, *instance);
            for (const auto& inner : bundle.m_movieClips)
                CheckClip(*inner, bundle, *instance);
        }
        // The list holds raw pointers, so the pieces are examined before FreeEffectSymbols, and
        // the bundle is released after the last look at its clips.
        std::vector<CInstance*> list;
        CollectEffectSymbols(fixture.movie.get(), instance.get(), &list);
        for (const CInstance* piece : list)
            EXPECT_TRUE(Finite(*piece));
        FreeEffectSymbols(&list);
        ReleaseEffectBundle(&bundle);
    }
    // Most runs build something: the parameters reach the recipes.
    EXPECT_GT(withFrames, int(kRuns) / 3);
}

} // namespace
