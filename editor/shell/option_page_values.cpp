/*
 * Carries the values of the Options pages between the stored settings and the running editor. Load
 * fills a page object from the settings; for the first three pages Save writes it back, and the
 * design and script pages have a separate Apply that hands the object's own values to open
 * windows. The timeline page has no Save: its Apply both stores and distributes. Check boxes are
 * stored as integers, the class path as one string that is split on load and joined on save.
 */
#include "editor/shell/option_page_values.h"

#include "editor/class_path/class_path.h"
#include "editor/shell/option_settings.h"
#include "editor/shell/option_targets.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "platform/settings.h"

namespace {

// Any nonzero number counts as set; WriteFlag stores it back as 1.
bool Flag(const char* key) {
    return GetOption(key) != 0;
}

void WriteFlag(const char* key, bool value) {
    SetOption(key, value ? 1 : 0);
}

} // namespace

void CGeneralOptionValues::Load() {
    // Stored 6 gives index 0 and 7 gives 1; 8 gives 2, which is outside the list and becomes -1.
    const int index = GetDefaultSwfVersion() - kFirstVersion;
    m_versionIndex = index >= 0 && index < kVersionCount ? index : -1;
    m_reloadLastDocument = Flag(OptionKeys::kReloadLastDocument);
    m_promptToSubstituteFonts = Flag(OptionKeys::kPromptToSubstituteFonts);
    m_showContextTips = Flag(OptionKeys::kShowContextTips);
}

void CGeneralOptionValues::Save() const {
    SetOption(OptionKeys::kDefaultSwfVersion, m_versionIndex >= 0 ? m_versionIndex + kFirstVersion : 7);
    WriteFlag(OptionKeys::kReloadLastDocument, m_reloadLastDocument);
    WriteFlag(OptionKeys::kPromptToSubstituteFonts, m_promptToSubstituteFonts);
    WriteFlag(OptionKeys::kShowContextTips, m_showContextTips);
}

void CDesignOptionValues::Load() {
    m_showCanvasBorder = Flag(OptionKeys::kShowCanvasBorder);
    m_showDesignTips = Flag(OptionKeys::kShowDesignWindowTips);
    m_tipsAtTopOfMouse = Flag(OptionKeys::kTipsAtTopOfMouse);
    m_showAnimatedRects = Flag(OptionKeys::kShowAnimatedRects);
}

void CDesignOptionValues::Save() const {
    WriteFlag(OptionKeys::kShowCanvasBorder, m_showCanvasBorder);
    WriteFlag(OptionKeys::kShowDesignWindowTips, m_showDesignTips);
    WriteFlag(OptionKeys::kTipsAtTopOfMouse, m_tipsAtTopOfMouse);
    WriteFlag(OptionKeys::kShowAnimatedRects, m_showAnimatedRects);
}

// Uses the members, not the settings, so it does not depend on Save having run.
void CDesignOptionValues::Apply() const {
    IDesignOptionTarget* frame = GetOptionTargets().GetActiveMovieFrame();
    if (!frame)
        return;
    frame->ShowDesignTips(m_showDesignTips);
    frame->SetTipsAtTopOfMouse(m_tipsAtTopOfMouse);
    // A frame can be without a movie; the tips are still set then. The redraw comes last so that
    // it paints with the new border value.
    if (CMovieModel* movie = frame->GetMovie())
        movie->m_canvasBorder = m_showCanvasBorder;
    frame->RedrawStageFull(1);
}

void CActionScriptOptionValues::Load() {
    m_autoListMembers = Flag(OptionKeys::kAutoListMembers);
    m_showLineNumbers = Flag(OptionKeys::kShowLineNumber);
    m_omitTrace = Flag(OptionKeys::kOmitTraceWhileRelease);
    m_classPath = SplitClassPathSetting(
        quarnel::Settings().GetProfileString(quarnel::kOptionSection, kClassPathKey, kClassPathDefault));
}

void CActionScriptOptionValues::Save() const {
    WriteFlag(OptionKeys::kAutoListMembers, m_autoListMembers);
    WriteFlag(OptionKeys::kShowLineNumber, m_showLineNumbers);
    WriteFlag(OptionKeys::kOmitTraceWhileRelease, m_omitTrace);
    quarnel::Settings().WriteProfileString(quarnel::kOptionSection, kClassPathKey, JoinClassPathSetting(m_classPath));
}

// Only the two editor options are passed on; the trace option and the class path take effect
// through the settings alone.
void CActionScriptOptionValues::Apply() const {
    IOptionTargets& targets = GetOptionTargets();
    if (!targets.HasMainWindow())
        return;
    targets.EnableAutoListMembers(m_autoListMembers);
    targets.ShowLineNumbers(m_showLineNumbers);
}

namespace {

// Indexed by Box, so the order must follow the enum: names, tips, all elements.
constexpr const char* kTimelineKeys[CTimelineOptionValues::kBoxCount] = {
    OptionKeys::kShowEffectAndSoundNames, OptionKeys::kShowTimelineTips, OptionKeys::kShowAllElementsInTimeline};

} // namespace

void CTimelineOptionValues::Load() {
    for (int box = 0; box < kBoxCount; ++box)
        m_values[box] = Flag(kTimelineKeys[box]);
}

void CTimelineOptionValues::Set(Box box, bool checked) {
    m_values[box] = checked;
    // Marked even if the value is the same as before.
    m_changed[box] = true;
}

void CTimelineOptionValues::Apply() {
    // All three are stored before the movie is looked up, so they are kept even when none is open.
    // In that case the changed flags stay set, and a later Apply on this object still delivers the
    // values.
    for (int box = 0; box < kBoxCount; ++box)
        WriteFlag(kTimelineKeys[box], m_values[box]);
    CEditorState& state = GetEditorState();
    CMovieModel* movie = state.GetMovie();
    if (!movie)
        return;
    // Both arrays follow the order of Box, as kTimelineKeys does; a mismatch would give one box's
    // value to another's flag.
    bool* movieFlags[kBoxCount] = {&movie->m_showEffectAndSoundNames, &movie->m_showTips, &movie->m_showAllElements};
    bool* stateFlags[kBoxCount] = {&state.m_showEffectAndSoundNames, &state.m_showTips, &state.m_showAllElements};
    bool rowsChanged = false;
    for (int box = 0; box < kBoxCount; ++box) {
        if (!m_changed[box])
            continue;
        m_changed[box] = false;
        *movieFlags[box] = *stateFlags[box] = m_values[box];
        // Tips alone cause no refresh. As every flag starts set, the first Apply with a movie does
        // refresh, even if no box was clicked.
        rowsChanged |= box != kShowTips;
    }
    if (rowsChanged)
        GetOptionTargets().RefreshTimelineView();
}
